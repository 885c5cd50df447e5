#pragma once
// The player's own pause, as the scene marks it. No frame runs while the game is paused, so the
// platform runs it: it watches presses on the pause button (they never reach the pointer, so the
// snake takes no drag from them), pauses as a lost focus does, shows the card and runs the card's
// buttons itself until one of them, or Esc, resumes.

#include <vector>

#include "engine/scene/Component.h"

namespace snake::engine {

class Graphic;
class Scene;

// Marks the button, shown in play, whose press pauses the game at once.
class PauseButton : public Component {};

// Marks the card the pause opens (authored hidden). A button calling "Resume" on it closes it.
class PauseCard : public Component {
 public:
  void Resume() { resumeAsked_ = true; }
  // True once after Resume was called.
  bool TakeResume();

 private:
  bool resumeAsked_ = false;
};

// Activates (shown) or deactivates every object of the scene that has a PauseCard, whether it is
// active now or not.
void ShowPauseCards(Scene& scene, bool shown);
// Every PauseCard of the scene's canvases, shown or not.
std::vector<PauseCard*> FindPauseCards(Scene& scene);
// The pause button a player sees now (its face drawn in the UI), or nullptr.
PauseButton* ShownPauseButton(Scene& scene);
// The pause button a hit on this graphic goes to: on its object or an ancestor, or nullptr.
PauseButton* PauseButtonFor(const Graphic& hit);

}  // namespace snake::engine
