// An output the run cannot write fails the run with one line and a non-zero status, and what was
// in its place before is kept whole: no cut-short picture, no half a recording, no JSON without
// its end, and no temporary left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramProcess.h"
#include "engine/graphics/Bitmap.h"
#include "engine/services/InputRecording.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::ReadWholeFile;
namespace fs = std::filesystem;
using app_test::ProgramOptions;
using app_test::RunProgramProcess;
using testing_support::TempDir;

// Sorted, because a directory is listed in no particular order and the caller compares the whole
// list.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// On Linux /dev/full can be opened but refuses every write for lack of space, so the failure comes
// from the write and not from the open. The whole error text is compared: a second line would fail
// the test as well.
TEST(RunOutputs, ARecordingToAFullDeviceFailsTheRun) {
  TempDir dir;
  const auto run = RunProgramProcess(
      {"--headless", "--autoplay", "--frames", "120", "--record", "/dev/full", "--data-dir", dir.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "recording /dev/full: cannot write it (write: No space left on device)\n");
}

// Here the program's own standard output is the full device, so the stats are lost and only the
// status and standard error can tell of it.
TEST(RunOutputs, StatsToAFullDeviceFailTheRun) {
  TempDir dir;
  ProgramOptions options;
  options.stdoutPath = "/dev/full";
  const auto run =
      RunProgramProcess({"--headless", "--frames", "5", "--stats", "--data-dir", dir.path().string()}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "stats: cannot write them to standard output (No space left on device)\n");
}

struct CutShort {
  const char* name;
  std::vector<std::string> args;  // the output goes to OUT
  const char* said;               // the start of what stderr says
};

// Each case is one kind of output, run against a file already at its place.
class AnOutputCutShort : public testing::TestWithParam<CutShort> {};

// A limit on the size of a written file stands for a disk that fills up while the output is
// written. The earlier file at the place stays as it was.
TEST_P(AnOutputCutShort, LeavesTheEarlierFileWholeAndFailsTheRun) {
  TempDir dir;
  const fs::path out = dir.path() / "outputs" / "out";
  fs::create_directories(out.parent_path());
  std::ofstream(out) << "an earlier output";
  std::vector<std::string> args = {"--data-dir", (dir.path() / "data").string()};
  // Only an argument that is exactly OUT is replaced; the others pass unchanged.
  for (const std::string& a : GetParam().args) args.push_back(a == "OUT" ? out.string() : a);
  ProgramOptions options;
  // The earlier text is 17 bytes and was written by the test itself, outside the limit. The new
  // output must need more than 512 bytes, or the run would succeed; the error message must need
  // fewer, since standard error is captured in a file under the same limit.
  options.fileSizeLimit = 512;
  const auto run = RunProgramProcess(args, options);
  EXPECT_EQ(run.status, 1);
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // errors begin with the expected words; the rest holds a path and a reason that vary.
  EXPECT_EQ(run.errors.rfind(GetParam().said, 0), 0u) << run.errors;
  EXPECT_EQ(ReadWholeFile(out), "an earlier output");
  EXPECT_EQ(Entries(out.parent_path()), std::vector<std::string>{"out"}) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(Outputs, AnOutputCutShort,
                         testing::Values(CutShort{"AScreenshot",
                                                  {"--screenshot", "OUT", "--at", "2", "--screen", "270x480"},
                                                  "screenshot: cannot write "},
                                         CutShort{"ARecording",
                                                  {"--headless", "--autoplay", "--frames", "600", "--record", "OUT"},
                                                  "recording "}),
                         [](const testing::TestParamInfo<CutShort>& param) { return std::string(param.param.name); });

// With no stdoutPath the output is captured, so the recording comes back in run.out. Stats are not
// asked for, as they would go to the same stream and mix with it.
TEST(RunOutputs, ARecordingCanGoToStandardOutput) {
  TempDir dir;
  const auto run = RunProgramProcess(
      {"--headless", "--autoplay", "--frames", "120", "--record", "/dev/stdout", "--data-dir", dir.path().string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  const engine::InputRecording recording = engine::ParseInputRecording(run.out, "stdout");
  EXPECT_FALSE(recording.events.empty());
}

// A plain open for writing waits until a reader comes. A run that waited would be killed at the
// default 60 seconds and give -1, not the 1 expected here.
TEST(RunOutputs, ARecordingToAPipeNobodyReadsFailsAtOnce) {
  TempDir dir;
  const fs::path pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto run = RunProgramProcess(
      {"--headless", "--frames", "3", "--record", pipe.string(), "--data-dir", (dir.path() / "data").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "recording " + pipe.string() + ": cannot write it (nothing reads the pipe)\n");
}

TEST(RunOutputs, AScreenshotIsWrittenWhole) {
  TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  const auto run = RunProgramProcess({"--screenshot", shot.string(), "--at", "2", "--screen", "270x480", "--data-dir",
                                      (dir.path() / "data").string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto picture = engine::LoadPng(shot.string());
  ASSERT_TRUE(picture) << picture.error().reason;
  EXPECT_EQ((*picture)->width, 270);
  const std::string bytes = ReadWholeFile(shot);
  // A PNG ends with the IEND chunk, which has no data: four bytes of length, four of type, four of
  // checksum. The type therefore starts 8 bytes before the end, and a file cut short would not
  // have it there. The load above has already ruled out a file too short for this.
  EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
}

}  // namespace
