#pragma once
// The scene's music. It starts with the scene's first frame and is left playing when the scene
// goes, so reloading a scene with the same music (Retry) carries on without a break.

#include "engine/audio/MusicTrack.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class Music : public Component {
 public:
  MusicTrack clip;      // a loop
  float volume = 1.0f;  // 0..1

 protected:
  void BeforeFirstFrame() override;
};

}  // namespace snake::engine
