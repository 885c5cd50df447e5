#pragma once
// The player's own pause in a window: the pause button in play, the card it opens, Esc and a
// phone's Back. While the card is open the window run holds the game exactly as it does for a lost
// focus: no frame runs, no game time passes, the sound waits and the vibration stops. No frame
// runs, so the card's buttons are run here: a press and a lift over the same button click it (the
// card's Sound and Vibration switch and store their setting at once, without the tap the waiting
// sound would hold), and Resume (with its tap) or Esc closes the card. The presses taken here never
// reach the pointer: the press on the pause button and every press while the card is open, their
// moves and lifts too. Opening the card lifts the pointer's finger as a lost focus does: the drag
// under way ends, and a finger still held after Resume steers only once it is lifted and pressed
// again. The card is shown exactly while it is open.

#include "engine/platform/PointerDevice.h"

namespace snake::engine {
class Button;
class Scene;
}  // namespace snake::engine

namespace snake::app {

class PlayerPause : public engine::PressClaim {
 public:
  // Takes its presses from `device` for as long as it lives.
  explicit PlayerPause(engine::PointerDevice& device);
  ~PlayerPause() override;
  PlayerPause(const PlayerPause&) = delete;
  PlayerPause& operator=(const PlayerPause&) = delete;

  bool open() const { return open_; }
  // The pause button is shown (in play, not on the start, game-over or level-complete screens)
  // and the scene has a card: Esc or Back would open it now. Without a card nothing pauses.
  bool CanOpen() const;
  // Esc or Back: closes the open card, or opens it where the pause button is shown.
  void Key();
  // The sound was switched another way (the key M): an open card shows it.
  void SettingSwitched();
  // True once after what the open card shows has changed (it opened, a setting switched).
  bool TakeChanged();

  bool ClaimPress(engine::PressGesture gesture, Vec2 at) override;
  void ClaimedRelease(engine::PressGesture gesture, Vec2 at) override;

 private:
  void Open(engine::Scene& scene);
  void Close();
  void Click(engine::Scene& scene, engine::Button& button);

  engine::PointerDevice& device_;
  bool open_ = false;
  bool changed_ = false;
  // The press held on one of the card's buttons, if any.
  engine::PressGesture cardGesture_ = 0;
  engine::Button* cardButton_ = nullptr;
};

}  // namespace snake::app
