#include "game/LevelRecord.h"

#include <algorithm>

#include "engine/services/Services.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"

namespace snake::game {
using engine::services;

std::int32_t LevelRecord::Best(std::int32_t storedBest, std::int32_t level) {
  return std::max(storedBest, level);
}

void LevelRecord::Show(engine::TextLabel& label, const std::string& text) {
  if (label.text() != text) label.SetText(text);
}

void LevelRecord::LateFrameUpdate() {
  const GameManager* manager = GameManager::ins;
  if (!manager) return;
  const std::int32_t level = manager->level;
  if (!seen_) {
    seen_ = true;
    playing_ = level;
    loaded_ = level;
  }
  // A file without the key reads as the level it was loaded at, so loading it writes nothing; the
  // key is written once a level beyond the record is reached.
  const std::int32_t stored = services.store.GetInt(kBestKey, loaded_);
  best_ = Best(stored, level);
  if (best_ != stored) services.store.SetInt(kBestKey, best_);

  if (level != playing_) {
    Show(*clearedText, "Level " + std::to_string(playing_) + " cleared");
    playing_ = level;
  }
  const std::string levelWords = "Level " + std::to_string(level);
  const std::string bestWords = "Best " + std::to_string(best_);
  Show(*startLevelText, levelWords);
  Show(*startBestText, bestWords);
  Show(*gameOverText, levelWords + "   " + bestWords);
}

}  // namespace snake::game
