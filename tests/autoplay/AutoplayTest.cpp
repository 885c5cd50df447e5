// The built-in player on the real game, through the program's own command line: it clears the
// first three levels in one run, a run that cannot finish says so with its exit status, a
// recorded session replays to the same end, and extreme snake settings end the run with a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/InProcessRun.h"

using namespace snake;

namespace {

using app_test::RunResult;

// The headless game, printing its stats; `content` is laid over the game's own.
RunResult RunProgram(std::vector<std::string> args, const std::string& content = SNAKE_CONTENT_DIR) {
  args.insert(args.begin(), {"--headless", "--content", content, "--stats"});
  return app_test::RunProgram(std::move(args));
}

// A content folder whose game scene gives the snake's controller one other setting.
void WriteSceneWith(const std::filesystem::path& folder, const std::string& field, const nlohmann::json& value) {
  nlohmann::json scene;
  std::ifstream(std::filesystem::path(SNAKE_CONTENT_DIR) / "scenes/game.json") >> scene;
  int changed = 0;
  auto visit = [&](auto& self, nlohmann::json& object) -> void {
    if (object.contains("components")) {
      for (auto& component : object["components"]) {
        if (component.value("type", "") != "PlayerController") continue;
        component[field] = value;
        ++changed;
      }
    }
    if (object.contains("children")) {
      for (auto& child : object["children"]) self(self, child);
    }
  };
  for (auto& object : scene["objects"]) visit(visit, object);
  ASSERT_EQ(changed, 1);
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes/game.json") << scene.dump();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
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

// Settings the game plays with but no route can be flown with say so once and end the run as an
// unfinished one; the others are planned for within bounded work and memory, and played.
TEST(Autoplay, ExtremeSnakeSettingsEndTheRunWithAReasonOrArePlayed) {
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* refusal;  // nullptr: the levels are played
  };
  const Case cases[] = {
      {"speed", -6, "autoplay: cannot plan level 1 with speed -6\n"},
      {"speed", 3e38, "autoplay: cannot plan level 1 with speed 3e+38\n"},
      {"speed", 1e5, "autoplay: cannot plan level 1 with speed 100000\n"},
      {"bodySphereMax", 2147483647, nullptr},
      {"burstDuration", 1e6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
    testing_support::TempDir content;
    testing_support::TempDir data;
    WriteSceneWith(content.path(), c.field, c.value);

    const RunResult run =
        RunProgram({"--autoplay", "--levels", "2", "--data-dir", data.path().string()}, content.path().string());

    ASSERT_TRUE(run.stats.is_object()) << run.errors;
    if (c.refusal) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(Count(run.errors, c.refusal), 1u) << run.errors;
      EXPECT_EQ(Count(run.errors, "cannot plan"), 1u) << run.errors;
      EXPECT_EQ(run.stats["levels_completed"], 0);
      EXPECT_LT(run.stats["frames"], 600) << "ends once the player gives up";
    } else {
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.stats["levels_completed"], 2);
      EXPECT_EQ(Count(run.errors, "cannot plan"), 0u) << run.errors;
    }
  }
}

}  // namespace
