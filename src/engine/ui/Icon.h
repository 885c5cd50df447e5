#pragma once
// A small picture the game draws itself, in its tint colour, from straight and curved strokes:
// the pause bars, the play triangle, a speaker with its waves or crossed out, a phone shaking or
// struck through. It fills the largest square centred in its rectangle; a button's face.

#include "engine/ui/Graphic.h"

namespace snake::engine {

class Icon : public Graphic {
 public:
  enum class Shape { Pause, Play, SoundOn, SoundOff, VibrationOn, VibrationOff };

  Shape shape = Shape::Pause;  // as loaded; SetShape changes it later
  void SetShape(Shape next);

  void PopulateMesh(UIMeshBuilder& builder) override;
};

}  // namespace snake::engine
