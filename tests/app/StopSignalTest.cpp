// SIGINT and SIGTERM end every mode as its own end does: the loop stops, --record and --stats are
// written, and the status says a signal stopped the run (128 + its number).

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramProcess.h"
#include "engine/services/InputRecording.h"
#include "support/SceneTestContext.h"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

// A file that is not there reads as empty, just like one with nothing in it. The wait for the lock
// file below relies on this.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Mode {
  const char* name;
  std::vector<std::string> args;  // REPLAY: a recording whose last event is a day in; SHOT: a picture
  int signal;
};

class AStopSignal : public testing::TestWithParam<Mode> {};

TEST_P(AStopSignal, EndsTheRunWithItsOutputsWritten) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path recording = dir.path() / "run.json";
  const fs::path replay = dir.path() / "day.json";
  // Frame 5184000 is a day at 60 frames a second: 60 x 60 x 60 x 24. The finger goes down at frame
  // 10 and is lifted only then, so the replay still has an event to come when the signal arrives.
  std::ofstream(replay) << R"({"events": [{"frame": 10, "down": true, "x": 540, "y": 400}, {"frame": 5184000, "down": false}]})";
  std::vector<std::string> args = {"--record", recording.string(), "--stats", "--data-dir", data.string()};
  for (const std::string& a : GetParam().args) {
    // Only an argument that is exactly one of the two words is replaced; the paths are known only
    // once the temporary folder exists.
    args.push_back(a == "REPLAY" ? replay.string() : a == "SHOT" ? (dir.path() / "shot.png").string() : a);
  }
  app_test::ProgramOptions options;
  options.whileRunning = [&](pid_t program) {
    // The lock file holds the program's id once its services are set up; a little later it plays.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // If the lock never appears, the wait ends after 30 seconds and the signal is sent anyway.
    // That is inside the 60 seconds the child is given, so the checks below report what happened.
    while (Slurp(data / "lock").empty() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(program, GetParam().signal);
  };
  const auto run = app_test::RunProgramProcess(args, options);
  ASSERT_FALSE(run.timedOut) << "the signal did not stop the run";
  // SIGINT is 2 and SIGTERM is 15, so the statuses are 130 and 143. A program that the signal
  // killed outright would give -1, so this also shows that it caught the signal and exited by
  // itself.
  EXPECT_EQ(run.status, 128 + GetParam().signal) << run.errors;
  // A case with a third signal would need its name added here, as everything but SIGINT is looked
  // for as SIGTERM.
  const std::string name = GetParam().signal == SIGINT ? "SIGINT" : "SIGTERM";
  EXPECT_NE(run.errors.find("snake-ascent: stopped by " + name + " after "), std::string::npos) << run.errors;
  // With exceptions turned off, broken JSON gives a discarded value, which is no object, so the
  // next check fails and prints the text.
  const auto stats = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(stats.is_object()) << run.out;
  EXPECT_LT(stats["frames"].get<unsigned long long>(), engine::kLongestRunFrames);
  EXPECT_NO_THROW(engine::ParseInputRecording(Slurp(recording), recording.string()));
}

// Each case asks for a day of frames, by --frames, by --at or by the replay's last event, so that
// the signal and not the end of the work stops the run.
INSTANTIATE_TEST_SUITE_P(
    Modes, AStopSignal,
    testing::Values(Mode{"HeadlessTerminated", {"--headless", "--autoplay", "--frames", "5184000"}, SIGTERM},
                    Mode{"HeadlessInterrupted", {"--headless", "--frames", "5184000"}, SIGINT},
                    Mode{"AReplayADayLong", {"--headless", "--replay", "REPLAY"}, SIGTERM},
                    Mode{"AScreenshotADayIn", {"--screenshot", "SHOT", "--at", "5184000", "--screen", "90x160"}, SIGTERM},
                    Mode{"AScreenshotInterrupted", {"--screenshot", "SHOT", "--at", "5184000", "--screen", "90x160"}, SIGINT},
                    Mode{"AWindow", {"--frames", "5184000", "--screen", "90x160"}, SIGTERM}),
    [](const testing::TestParamInfo<Mode>& param) { return std::string(param.param.name); });

}  // namespace
