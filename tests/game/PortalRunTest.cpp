/*
 * Runs the built program as a separate process on a recorded tap and drag, and checks that the
 * snake gets through the portal into the next level. RunProgram starts the process, waits for it
 * and hands back its exit status and output. The test then compares the statistics printed on
 * stdout with the files left in the data folder, so both must tell the same story.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SceneTestContext.h"
#include "support/ReadWholeFile.h"

using namespace snake;

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// environment.
extern char** environ;

namespace {
using testing_support::FixturesDir;
using testing_support::ReadWholeFile;

struct ProgramRun {
  // Stays -1 when the program could not be started or did not exit normally. A real exit status
  // lies between 0 and 255.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program with these arguments (no shell in between) and collects its output.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& outputDir) {
  const std::string outFile = (outputDir / "stdout.txt").string();
  const std::string errFile = (outputDir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These redirections apply to the child alone. With files in place of pipes, the child cannot
  // block on a full pipe while the parent waits.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {SNAKE_ASCENT_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, so they are taken only once it is complete; a
  // later insertion could move the strings. The list must end in a null pointer.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  ProgramRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SNAKE_ASCENT_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  // Waiting comes before reading, so the files are complete.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadWholeFile(outFile);
  run.err = ReadWholeFile(errFile);
  return run;
}

TEST(PortalRun, AReplayedTapAndDragReachesThePortalAndTheNextLevelIsBuiltAboveTheFirst) {
  testing_support::TempDir data;
  testing_support::TempDir output;
  const std::string fixtures = FixturesDir().string();
  const ProgramRun run =
      RunProgram({"--headless", "--content", fixtures, "--scene", fixtures + "/levelflow/scenes/flow.json", "--replay",
                  fixtures + "/levelflow/recordings/reach_portal.json", "--stats", "--data-dir", data.path().string(),
                  "--watch", "Levels/CourseHigh", "--watch", "Levels/CourseLow", "--watch", "Snake"},
                 output.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // With exceptions off, bad input gives a discarded value. Any extra text on stdout therefore
  // fails the next check.
  const nlohmann::json stats = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(stats.is_discarded()) << run.out;

  const nlohmann::json expectedEvents = {
      {{"event", "level_started"}, {"level", "1"}},
      {{"event", "level_finished"}, {"completed", true}, {"score", 0}, {"level", "1"}},
      {{"event", "level_started"}, {"level", "2"}}};
  EXPECT_EQ(stats["analytics"], expectedEvents);
  EXPECT_EQ(stats["levels_completed"], 1);
  EXPECT_EQ(stats["stored_level"], 2);
  EXPECT_EQ(stats["authoring_faults"], 0) << run.err;
  // The first course is 5 high: the second one is built 20 above its top.
  const nlohmann::json& next = stats["watch"]["Levels/CourseHigh"];
  EXPECT_EQ(next["active"], true);
  EXPECT_EQ(next["position"], (nlohmann::json{0.0, 25.0, 0.0}));
  EXPECT_EQ(stats["watch"]["Levels/CourseLow"]["position"], (nlohmann::json{0.0, 0.0, 0.0}));
  // The snake plays on in the new level: resting on its ground, near its start point.
  const nlohmann::json& snake = stats["watch"]["Snake"]["position"];
  EXPECT_NEAR(snake[0].get<double>(), 0.0, 0.5);
  // The new base is 25 and the snake starts 0.5 above it.
  EXPECT_NEAR(snake[1].get<double>(), 25.5, 0.5);

  // What the run left in its data folder.
  EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(data.path() / "progress.json"), nullptr, false)["level"], 2);
  std::istringstream lines(ReadWholeFile(data.path() / "analytics.jsonl"));
  std::vector<nlohmann::json> written;
  // One json document per line, in the order written.
  for (std::string line; std::getline(lines, line);) written.push_back(nlohmann::json::parse(line, nullptr, false));
  EXPECT_EQ(nlohmann::json(written), expectedEvents);
}

}  // namespace
