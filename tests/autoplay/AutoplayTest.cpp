// The built-in player on the real game, through the program's own command line: it clears the
// first three levels in one run, a run that cannot finish says so with its exit status, and a
// recorded session replays to the same end.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/InProcessRun.h"

namespace {

using app_test::RunResult;

// The headless game with its own content, printing its stats.
RunResult RunProgram(std::vector<std::string> args) {
  args.insert(args.begin(), {"--headless", "--content", SNAKE_CONTENT_DIR, "--stats"});
  return app_test::RunProgram(std::move(args));
}

TEST(Autoplay, ClearsTheFirstThreeLevelsInOneRunFromAFreshDataFolder) {
  testing_support::TempDir data;
  const RunResult run = RunProgram({"--autoplay", "--levels", "3", "--data-dir", data.path().string()});

  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.stats["levels_completed"], 3);
  EXPECT_EQ(run.stats["stored_level"], 4);
  EXPECT_EQ(run.stats["authoring_faults"], 0);
  std::vector<std::string> events;
  for (const auto& e : run.stats["analytics"]) {
    events.push_back(e["event"].get<std::string>() + " " + e["level"].get<std::string>() +
                     (e.contains("completed") ? (e["completed"].get<bool>() ? " completed" : " failed") : ""));
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"level_started 1", "level_finished 1 completed", "level_started 2",
                                      "level_finished 2 completed", "level_started 3", "level_finished 3 completed"}));
}

TEST(Autoplay, RunningOutOfFramesBeforeTheLevelsAreDoneFailsWithAReason) {
  testing_support::TempDir data;
  const RunResult run =
      RunProgram({"--autoplay", "--levels", "2", "--frames", "120", "--data-dir", data.path().string()});

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stats["frames"], 120);
  EXPECT_NE(run.errors.find("completed 0 of 2 levels"), std::string::npos) << run.errors;
}

TEST(Autoplay, ARecordedSessionReplaysToTheSameEnd) {
  testing_support::TempDir first;
  testing_support::TempDir second;
  const std::string recording = (first.path() / "session.json").string();
  // Long enough for the first level and the start of the second: the portal, the transition and
  // the camera's glide all come out the same.
  const std::vector<std::string> common = {"--frames", "1000",  "--watch", "Snake/HeadAnchor/Head",
                                           "--watch",  "Snake", "--watch", "CameraRig"};
  std::vector<std::string> play = {"--autoplay", "--record", recording, "--data-dir", first.path().string()};
  play.insert(play.end(), common.begin(), common.end());
  std::vector<std::string> replay = {"--replay", recording, "--data-dir", second.path().string()};
  replay.insert(replay.end(), common.begin(), common.end());

  const RunResult played = RunProgram(play);
  const RunResult replayed = RunProgram(replay);

  ASSERT_EQ(played.status, 0) << played.errors;
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_GE(played.stats["levels_completed"], 1) << "the session reaches the portal";
  for (const char* key : {"frames", "levels_completed", "stored_level", "analytics", "watch"}) {
    EXPECT_EQ(played.stats[key], replayed.stats[key]) << key;
  }
}

}  // namespace
