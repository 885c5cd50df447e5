// SIGINT and SIGTERM end every mode as its own end does: the loop stops, --record and --stats are
// written, and the status says a signal stopped the run (128 + its number).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::ReadWholeFile;
namespace fs = std::filesystem;
using testing_support::TempDir;

struct Mode {
  // Becomes the end of the test's name, where googletest takes only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> args;  // REPLAY: a recording whose last event is a day in; SHOT: a picture
  int signal;
};

class AStopSignal : public testing::TestWithParam<Mode> {};

// Every mode is given far more frames than it can play before the signal comes, so an end with the
// outputs written can only be the work of the stop.
TEST_P(AStopSignal, EndsTheRunWithItsOutputsWritten) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path recording = dir.path() / "run.json";
  const fs::path replay = dir.path() / "day.json";
  // The last event keeps the replay going: 5184000 frames at 60 a second are 86400 seconds, one
  // day.
  std::ofstream(replay)
      << R"({"events": [{"frame": 10, "down": true, "x": 540, "y": 400}, {"frame": 5184000, "down": false}]})";
  std::vector<std::string> args = {"--record", recording.string(), "--stats", "--data-dir", data.string()};
  for (const std::string& a : GetParam().args) {
    args.push_back(a == "REPLAY" ? replay.string() : a == "SHOT" ? (dir.path() / "shot.png").string() : a);
  }
  app_test::ProgramOptions options;
  options.whileRunning = [&](pid_t program) {
    // The lock file holds the program's id once its services are set up; a little later it plays.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // If the lock never fills, the wait ends after 30 seconds and the signal is sent anyway; the
    // checks after the run then judge what came of it.
    while (ReadWholeFile(data / "lock").empty() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(program, GetParam().signal);
  };
  const auto run = app_test::RunProgramProcess(args, options);
  ASSERT_FALSE(run.timedOut) << "the signal did not stop the run";
  // The program must catch the signal and exit by itself: 143 for SIGTERM (128 + 15), 130 for
  // SIGINT (128 + 2). One killed outright by the signal would give -1.
  EXPECT_EQ(run.status, 128 + GetParam().signal) << run.errors;
  const std::string name = GetParam().signal == SIGINT ? "SIGINT" : "SIGTERM";
  EXPECT_NE(run.errors.find("snake-ascent: stopped by " + name + " after "), std::string::npos) << run.errors;
  // Parsing without exceptions turns cut-short JSON into a value that is no object, so the next
  // check fails and shows the text.
  const auto stats = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(stats.is_object()) << run.out;
  EXPECT_LT(stats["frames"].get<unsigned long long>(), engine::kLongestRunFrames);
  // The recording must be complete enough to be read back, not merely present.
  EXPECT_NO_THROW(engine::ParseInputRecording(ReadWholeFile(recording), recording.string()));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AStopSignal,
    testing::Values(
        Mode{"HeadlessTerminated", {"--headless", "--autoplay", "--frames", "5184000"}, SIGTERM},
        Mode{"HeadlessInterrupted", {"--headless", "--frames", "5184000"}, SIGINT},
        Mode{"AReplayADayLong", {"--headless", "--replay", "REPLAY"}, SIGTERM},
        Mode{"AScreenshotADayIn", {"--screenshot", "SHOT", "--at", "5184000", "--screen", "90x160"}, SIGTERM},
        Mode{"AScreenshotInterrupted", {"--screenshot", "SHOT", "--at", "5184000", "--screen", "90x160"}, SIGINT},
        Mode{"AWindow", {"--frames", "5184000", "--screen", "90x160"}, SIGTERM}),
    [](const testing::TestParamInfo<Mode>& param) { return std::string(param.param.name); });

// A pipe opened for reading by the test, which never reads it: a writer fills its one page and
// then waits for ever, unless a stop ends the wait.
class StalledPipe {
 public:
  explicit StalledPipe(const fs::path& path) : path_(path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // A non-blocking open for reading returns at once though no writer is there yet. From then on
    // a writer's open finds a reader and does not wait either. Close-on-exec keeps the program
    // from holding a reading end of its own.
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader_, 0);
    // The smaller the pipe, the less an output needs to stall: past 4096 unread bytes its writer
    // can add nothing.
    EXPECT_GT(::fcntl(reader_, F_SETPIPE_SZ, 4096), 0);
  }
  ~StalledPipe() { ::close(reader_); }
  // A copy would close the same descriptor a second time.
  StalledPipe(const StalledPipe&) = delete;
  StalledPipe& operator=(const StalledPipe&) = delete;

  // True once the pipe holds all it can: its writer waits.
  bool WaitUntilFull(std::chrono::seconds limit) const {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    int held = 0;
    while (std::chrono::steady_clock::now() < giveUp) {
      // FIONREAD tells how many bytes wait unread without taking any, so looking does not make
      // room for the writer.
      if (::ioctl(reader_, FIONREAD, &held) == 0 && held >= 4096) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  fs::path path_;
  int reader_ = -1;
};

enum class Output { kRecording, kStats, kScreenshot };

struct StalledOutput {
  const char* name;
  Output output;
  int signal;
};

// googletest finds this by its name and prints the case with it, instead of the bytes of the
// struct.
void PrintTo(const StalledOutput& value, std::ostream* out) {
  *out << value.name;
}

class AStopDuringAStalledWrite : public testing::TestWithParam<StalledOutput> {};

// The signal comes while the program is stuck in a write, after its last frame. The run must give
// up the write, say which output was lost, and still end with the signal's status and not with the
// 1 of a failed output.
TEST_P(AStopDuringAStalledWrite, EndsTheRunAsTheStopDoes) {
  TempDir dir;
  const fs::path pipe = dir.path() / "pipe";
  // Made before the program starts: without a reader the recording would fail at once, and the
  // stall would never come.
  StalledPipe stalled(pipe);
  std::vector<std::string> args = {"--data-dir", (dir.path() / "data").string()};
  const std::vector<std::string> play = {"--headless", "--autoplay", "--frames", "600"};
  app_test::ProgramOptions options;
  std::string what;
  // Frames the stop message must report. The play is over before its output is written, so all 600
  // count; a screenshot run ends at its picture, frame 2.
  std::string frames = "600";
  switch (GetParam().output) {
    case Output::kRecording:
      args.insert(args.end(), play.begin(), play.end());
      args.insert(args.end(), {"--record", pipe.string()});
      what = "recording " + pipe.string() + ": cannot write it (";
      break;
    case Output::kStats:
      // A watched name longer than the pipe holds, so the stats cannot fit in it.
      args.insert(args.end(), play.begin(), play.end());
      args.insert(args.end(), {"--stats", "--watch", std::string(9000, 'w')});
      // The child opens this pipe as its standard output before it becomes the program, and
      // nothing is read back into the result.
      options.stdoutPath = pipe.string();
      what = "stats: cannot write them to standard output (";
      break;
    case Output::kScreenshot:
      args.insert(args.end(), {"--screenshot", pipe.string(), "--at", "2", "--screen", "270x480"});
      what = "screenshot: cannot write " + pipe.string() + " (";
      frames = "2";
      break;
  }
  // Set inside the hook, which has returned by the time the run's result is there to check.
  bool full = false;
  options.whileRunning = [&](pid_t program) {
    full = stalled.WaitUntilFull(std::chrono::seconds(30));
    // The pause leaves the writer time to be waiting in its write, not just about to, when the
    // signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(program, GetParam().signal);
  };
  // Counted from the end of the hook, so the wait for a full pipe takes nothing from it.
  options.timeLimit = std::chrono::seconds(40);
  const auto run = app_test::RunProgramProcess(args, options);
  // Checked first: if the pipe never filled, the signal met no stalled write and the checks below
  // would mean nothing.
  ASSERT_TRUE(full) << "the write never filled the pipe";
  ASSERT_FALSE(run.timedOut) << "the signal did not end the write";
  EXPECT_EQ(run.status, 128 + GetParam().signal) << run.errors;
  // The text in what ends with an open bracket, and the reason after it completes the line.
  EXPECT_NE(run.errors.find(what + "the run was stopped while the reader took nothing more)\n"), std::string::npos)
      << run.errors;
  const std::string name = GetParam().signal == SIGINT ? "SIGINT" : "SIGTERM";
  EXPECT_NE(run.errors.find("snake-ascent: stopped by " + name + " after " + frames + " frames\n"), std::string::npos)
      << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Outputs, AStopDuringAStalledWrite,
                         testing::Values(StalledOutput{"ARecordingTerminated", Output::kRecording, SIGTERM},
                                         StalledOutput{"ARecordingInterrupted", Output::kRecording, SIGINT},
                                         StalledOutput{"StatsTerminated", Output::kStats, SIGTERM},
                                         StalledOutput{"StatsInterrupted", Output::kStats, SIGINT},
                                         StalledOutput{"AScreenshotTerminated", Output::kScreenshot, SIGTERM}),
                         [](const testing::TestParamInfo<StalledOutput>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
