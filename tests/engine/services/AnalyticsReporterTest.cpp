/*
 * Runs the analytics reporter against real temporary folders and compares three results: the lines
 * in the file, the events kept in memory and the text on stderr. A case opens the reporter on a
 * folder, sends it level events and reads the file back, with a JSON parser deciding whether a
 * line is whole. Trouble comes either from something put at the file's name before the first
 * event, or from scripted faults in the file calls. A failure never reaches the caller as an
 * exception; it shows in lastProblem(), in one stderr message and, for a flush, in the returned
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FailingFileCalls.h"
#include "SceneTestContext.h"
#include "engine/services/AnalyticsReporter.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using testing_support::Call;
using testing_support::FileFault;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

// getline also returns a last piece that has no newline, so a torn tail counts as a line here. A
// file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsReporter, WritesOneJsonLinePerEventInOrder) {
  TempDir dir;
  {
    // The inner block ends the reporter before the file is read, so the checks see what it leaves
    // behind.
    engine::AnalyticsReporter a;
    a.Open(dir.path());
    a.LevelStarted("1");
    a.LevelFinished(true, 0.0f, "1");
    a.LevelStarted("2");
    a.LevelFinished(false, 0.0f, "2");
    // Two levels were finished but only "1" with true, so the count is 1.
    EXPECT_EQ(a.completedLevels(), 1);
  }
  std::ifstream in(dir.path() / engine::AnalyticsReporter::kFileName);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  // JSON objects compare by members, not by text: their order is free, but an extra or missing
  // member fails.
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "level_started"}, {"level", "1"}}));
  EXPECT_EQ(lines[1],
            (nlohmann::json{{"event", "level_finished"}, {"completed", true}, {"score", 0.0}, {"level", "1"}}));
  EXPECT_EQ(lines[3]["completed"], false);
  EXPECT_EQ(lines[3]["level"], "2");
}

TEST(AnalyticsReporter, AnUnwritableFileIsSwallowedAndEventsAreKept) {
  TempDir dir;
  // Even root cannot open a folder for writing, whereas permission bits would not stop root.
  std::filesystem::create_directories(dir.path() / engine::AnalyticsReporter::kFileName);  // a folder in the way
  engine::AnalyticsReporter a;
  a.Open(dir.path());
  testing::internal::CaptureStderr();
  a.LevelStarted("1");
  a.LevelStarted("2");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.events().size(), 2u);
  EXPECT_NE(err.find("analytics:"), std::string::npos);
  // find and rfind agree when the text occurs once; the line before rules out that both found
  // nothing.
  EXPECT_EQ(err.find("analytics:"), err.rfind("analytics:"));
}

// A run that died on a full disk left half a line; the next run's events start on lines of
// their own, so a reader skips the torn one and loses nothing else.
TEST(AnalyticsReporter, ATornLastLineNeverJoinsTheNextEvent) {
  TempDir dir;
  const fs::path file = dir.path() / engine::AnalyticsReporter::kFileName;
  // The unnamed stream closes at the end of this statement, so its bytes are in the file before
  // the reporter opens it.
  std::ofstream(file, std::ios::binary) << "{\"event\":\"level_started\",\"level\":\"1\"}\n{\"completed\":tru";
  {
    engine::AnalyticsReporter a;
    a.Open(dir.path());
    a.LevelStarted("2");
    a.LevelStarted("3");
  }
  const std::vector<std::string> lines = Lines(file);
  // One whole line, the torn one and two events make four. Without a line break ahead of event "2"
  // it would share the torn line, leaving three.
  ASSERT_EQ(lines.size(), 4u) << ReadWholeFile(file);
  EXPECT_EQ(lines[1], "{\"completed\":tru");
  EXPECT_EQ(nlohmann::json::parse(lines[2]), (nlohmann::json{{"event", "level_started"}, {"level", "2"}}));
  EXPECT_EQ(nlohmann::json::parse(lines[3])["level"], "3");
}

TEST(AnalyticsReporter, AFileEndingInAWholeLineGetsNoEmptyLine) {
  TempDir dir;
  const fs::path file = dir.path() / engine::AnalyticsReporter::kFileName;
  std::ofstream(file, std::ios::binary) << "{\"event\":\"level_started\",\"level\":\"1\"}\n";
  engine::AnalyticsReporter a;
  a.Open(dir.path());
  a.LevelStarted("2");
  // A line break added regardless of how the file ends would show as a third, empty line. The
  // reporter is still open here, so the event must reach the file without a close.
  EXPECT_EQ(Lines(file).size(), 2u) << ReadWholeFile(file);
}

TEST(AnalyticsReporter, ALinkInTheFilesPlaceIsNeverWrittenThrough) {
  TempDir dir;
  std::ofstream(dir.path() / "victim") << "precious";
  // Appending through this link would change the victim, which is why its text is compared
  // afterwards.
  fs::create_symlink(dir.path() / "victim", dir.path() / engine::AnalyticsReporter::kFileName);
  engine::AnalyticsReporter a;
  a.Open(dir.path());
  testing::internal::CaptureStderr();
  a.LevelStarted("1");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim"), "precious");
  EXPECT_EQ(a.events().size(), 1u);
  EXPECT_NE(a.lastProblem().find("a link, which is never written through"), std::string::npos) << a.lastProblem();
  EXPECT_NE(err.find("analytics:"), std::string::npos);
}

TEST(AnalyticsReporter, ALevelNameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  TempDir dir;
  {
    engine::AnalyticsReporter a;
    a.Open(dir.path());
    // The bytes FF and FE never occur in UTF-8. Each becomes one U+FFFD, encoded as EF BF BD, so
    // three bytes of name turn into seven.
    a.LevelStarted("A\xff\xfe");
  }
  const std::vector<std::string> lines = Lines(dir.path() / engine::AnalyticsReporter::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], "A\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Each call of an event's write failed, interrupted or cut short: the file only ever holds whole
// lines (a line that cannot be finished is taken back), every event stays in memory, and a
// failure is said once and never passes for a success.
TEST(AnalyticsReporter, EachStepFailedLeavesOnlyWholeLinesAndIsReported) {
  struct Case {
    const char* name;
    // A fault names the call, which occurrence of it is hit (counted from 1), and the errno to
    // fail with, or kHalf for a write cut short.
    std::vector<FileFault> faults;
    const char* problem;  // the start of the reason, or nullptr when all is written
    int linesOnDisk;      // of the two events
  };
  // Faults count across both events. A refused open needs two entries because the second event
  // tries to open again. With "cut short, then the disk is full", writes 1 and 2 both belong to
  // the first event, whose half line is taken back; the second event then goes through, leaving
  // one line.
  const Case cases[] = {
      {"open interrupted", {{Call::kOpenForAppend, 1, EINTR}}, nullptr, 2},
      {"open refused", {{Call::kOpenForAppend, 1, EACCES}, {Call::kOpenForAppend, 2, EACCES}}, "Permission denied", 0},
      {"a write cut short", {{Call::kWrite, 1, FileFault::kHalf}}, nullptr, 2},
      {"a write interrupted", {{Call::kWrite, 1, EINTR}}, nullptr, 2},
      {"cut short, then the disk is full",
       {{Call::kWrite, 1, FileFault::kHalf}, {Call::kWrite, 2, ENOSPC}},
       "write: No space left on device",
       1},
      {"a write that fails", {{Call::kWrite, 2, EIO}}, "write: Input/output error", 1},
      {"the taking back interrupted",
       {{Call::kWrite, 1, FileFault::kHalf}, {Call::kWrite, 2, ENOSPC}, {Call::kTruncate, 1, EINTR}},
       "write: No space left on device",
       1},
      {"a flush interrupted", {{Call::kSync, 1, EINTR}}, nullptr, 2},
      {"a flush that fails", {{Call::kSync, 1, EIO}}, "flush to disk: Input/output error", 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / engine::AnalyticsReporter::kFileName;
    // Declared before the reporter so that it outlives it, and put in place before Open so that
    // the first open is already counted.
    testing_support::FailingFileCalls calls(c.faults);
    engine::AnalyticsReporter a;
    a.UseFileCalls(calls);
    a.Open(dir.path());
    testing::internal::CaptureStderr();
    a.LevelStarted("1");
    a.LevelFinished(true, 0.0f, "1");
    // Flushing while stderr is still captured makes a flush message count towards the single line
    // allowed.
    const bool flushed = a.Flush().ok();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.events().size(), 2u) << c.name;
    if (c.problem) {
      EXPECT_NE(a.lastProblem().find(std::string("(") + c.problem), std::string::npos)
          << c.name << ": " << a.lastProblem();
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    } else {
      EXPECT_TRUE(flushed) << c.name;
      EXPECT_EQ(a.lastProblem(), "") << c.name;
      EXPECT_EQ(err, "") << c.name;
    }
    // The other failing cases leave the flush result unchecked; only here must it be a failure.
    if (std::string(c.name) == "a flush that fails") {
      EXPECT_FALSE(flushed);
    }
    a.Close();
    // A refused open may leave no file at all, which counts as empty text and zero lines.
    const std::string text = fs::exists(file) ? ReadWholeFile(file) : "";
    EXPECT_EQ(Lines(file).size(), static_cast<std::size_t>(c.linesOnDisk)) << c.name << ": " << text;
    // The line count alone would miss a torn tail, since Lines() counts it like a whole line.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << c.name << ": a torn line stays: " << text;
    for (const std::string& line : Lines(file)) EXPECT_TRUE(nlohmann::json::accept(line)) << c.name << ": " << line;
  }
}

}  // namespace
