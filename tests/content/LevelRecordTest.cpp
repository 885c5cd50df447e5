// The record: the best level reached is kept as "best" beside "level" and survives a restart; a
// progress file from before it loads as it did; the start screen, the game-over card and the
// level-complete banner say the level, the best and the level cleared.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "game/LevelRecord.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using content_test::GameRun;

// An object without a label gives a marker text instead of a null access, so a failed comparison
// says what was wrong.
std::string Text(const GameRun& run, const std::string& path) {
  auto* label = run.Find(path).GetComponent<engine::TextLabel>();
  return label ? label->text() : "(no text)";
}

// Reads the file as it is on disk while the run is still going, so it shows what the game has
// really written by then.
std::string Saved(const GameRun& run) {
  return testing_support::ReadWholeFile(run.dataDir() / "progress.json");
}

// Taps once to leave the start screen, then calls LevelComplete directly, so the record is tested
// without playing the level. The last frames let the banner's text and the saved progress catch
// up.
void StartAndClearTheLevel(GameRun& run) {
  run.Frames(2);
  run.Tap({540, 400});
  run.Frames(3);
  run.manager().LevelComplete();
  run.Frames(3);
}

TEST(LevelRecord, TheBestIsTheStoredBestButNeverBelowTheLevel) {
  // A stored 9 at level 5 stays 9, a stored 3 is lifted to 5, and even a negative value such as -4
  // gives way to the level, 2.
  struct Case {
    int stored, level, best;
  } const cases[] = {{3, 5, 5}, {5, 5, 5}, {9, 5, 9}, {-4, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored at level " + std::to_string(c.level));
    EXPECT_EQ(game::LevelRecord::Best(c.stored, c.level), c.best);
  }
}

TEST(LevelRecord, AClearedLevelRaisesTheStoredBestAndTheNextRunShowsIt) {
  std::string saved;
  {
    GameRun run(3);
    StartAndClearTheLevel(run);
    EXPECT_EQ(Text(run, "UI/LevelComplete/Cleared/Label"), "Level 3 cleared");
    // The text is copied out before the block ends, because the data folder belongs to this run.
    // Ending the run first also keeps two engines from sharing the global services.
    saved = Saved(run);
  }
  const nlohmann::json progress = nlohmann::json::parse(saved);
  EXPECT_EQ(progress.value("level", 0), 4);
  // The best counts the level reached and not the one cleared: clearing 3 gives 4.
  EXPECT_EQ(progress.value("best", 0), 4);

  GameRun again(GameRun::ProgressFile{saved});
  again.Frames(2);
  EXPECT_EQ(Text(again, "UI/StartScreen/Record/Level"), "Level 4");
  EXPECT_EQ(Text(again, "UI/StartScreen/Record/Best"), "Best 4");
}

TEST(LevelRecord, AFileFromBeforeTheRecordLoadsAsItDidAndIsNotRewritten) {
  const std::string old = "{\"level\":5}";
  GameRun run(GameRun::ProgressFile{old});
  // Half a second on the start screen leaves time for an unwanted write to show in the comparison
  // below.
  run.Frames(30);
  EXPECT_EQ(run.manager().level, 5);
  EXPECT_EQ(run.manager().levelText->text(), "5");
  EXPECT_EQ(Text(run, "UI/StartScreen/Record/Level"), "Level 5");
  EXPECT_EQ(Text(run, "UI/StartScreen/Record/Best"), "Best 5");
  // Compares the raw text, so even an added "best" key or a change of spacing would be noticed.
  EXPECT_EQ(Saved(run), old);
}

TEST(LevelRecord, ABestAboveTheLevelIsKeptShownAndNotLoweredByAClearedLevel) {
  GameRun run(GameRun::ProgressFile{"{\"best\":7,\"level\":2}"});
  run.Frames(2);
  EXPECT_EQ(Text(run, "UI/StartScreen/Record/Level"), "Level 2");
  EXPECT_EQ(Text(run, "UI/StartScreen/Record/Best"), "Best 7");
  StartAndClearTheLevel(run);
  const nlohmann::json progress = nlohmann::json::parse(Saved(run));
  // Clearing level 2 leads to 3, still below 7, so the level moves on while the best stays.
  EXPECT_EQ(progress.value("level", 0), 3);
  EXPECT_EQ(progress.value("best", 0), 7);
}

TEST(LevelRecord, TheGameOverCardSaysTheLevelReachedAndTheBest) {
  GameRun run(GameRun::ProgressFile{"{\"best\":7,\"level\":2}"});
  run.Frames(2);
  run.Tap({540, 400});
  run.Frames(3);
  // Ends the level directly, without a burst, as just the card's text is of interest here.
  run.manager().GameOver();
  run.Frames(2);
  EXPECT_EQ(Text(run, "UI/GameOverScreen/Card/Record"), "Level 2   Best 7");
}

}  // namespace
