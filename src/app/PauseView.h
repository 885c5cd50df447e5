#pragma once
// What the window shows while it holds the game paused: the scene's pause overlays over the last
// frame. No frame runs then, so the still frame is drawn when the pause begins and again when the
// window changes size, and the overlays are gone before play goes on.

namespace engine {
class Scene;
}

namespace app {

class PauseView {
 public:
  // Each time the paused window is polled; true when a still frame must be drawn now.
  bool WhilePaused(engine::Scene* scene, bool resized);
  // Play goes on: the overlays are hidden before the next frame runs.
  void Resume(engine::Scene* scene);
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
};

}  // namespace app
