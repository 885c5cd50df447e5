#pragma once
// The player's record: the best level reached, kept in the store as "best" beside "level", and
// the words that tell it: the level about to be played and the best on the start screen, the
// level reached and the best on the game-over card, and which level was just cleared on the
// level-complete banner. It only reads the level flow and writes its own key, so the rules of
// play and the stored level stay as they are.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {
class TextLabel;
}

namespace snake::game {

class LevelRecord : public engine::Component {
 public:
  static constexpr const char* kBestKey = "best";

  engine::Ref<engine::TextLabel> startLevelText;  // "Level 3"
  engine::Ref<engine::TextLabel> startBestText;   // "Best 5"
  engine::Ref<engine::TextLabel> gameOverText;    // "Level 3  ·  Best 5"
  engine::Ref<engine::TextLabel> clearedText;     // "Level 2 cleared"

  // The best level to show and keep: the stored best, never below the level being played (an old
  // file has no best; a best below 1 is no level at all).
  static std::int32_t Best(std::int32_t storedBest, std::int32_t level);

  std::int32_t best() const { return best_; }

 protected:
  // After the frame updates, so a level the transition stored this frame is already seen.
  void LateFrameUpdate() override;

 private:
  static void Show(engine::TextLabel& label, const std::string& text);

  bool seen_ = false;
  std::int32_t playing_ = 0;  // the level the texts were last written for
  std::int32_t loaded_ = 0;   // the level when the scene loaded
  std::int32_t best_ = 0;
};

}  // namespace snake::game
