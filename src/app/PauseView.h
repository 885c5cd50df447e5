#pragma once
// What the window shows while it holds the game paused, over the last frame: the scene's pause
// overlays while it waits for the player to come back (a lost focus, a minimised window), or
// nothing more than the pause card, which the player's pause shows itself. No frame runs then, so
// the still frame is drawn when the pause begins, when what it shows changes and when the window
// changes size, and the overlays are gone before play goes on.

namespace snake::engine {
class Scene;
}

namespace snake::app {

class PauseView {
 public:
  enum class Shows { Overlays, Card };

  // Each time the paused window is polled; true when a still frame must be drawn now. `redraw`:
  // the picture is out of date (a resize, a change on the card).
  bool WhilePaused(engine::Scene* scene, bool redraw, Shows shows = Shows::Overlays);
  // Play goes on: the overlays are hidden before the next frame runs.
  void Resume(engine::Scene* scene);
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
  Shows shows_ = Shows::Overlays;
};

}  // namespace snake::app
