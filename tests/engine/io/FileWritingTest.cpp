#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FailingFileCalls.h"
#include "SceneTestContext.h"
#include "engine/io/FileWriting.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using testing_support::FailingFileCalls;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
using testing_support::WriteFaultCase;
namespace fs = std::filesystem;

// The reason a write failed, or "" when it did not.
std::string Why(const snake::Result<void>& written) {
  return written ? "" : written.error().reason;
}

// An output the user names by a link (say a link into a shared folder) goes to the file the link
// names, which is replaced whole; the link itself stays, as a shell's redirection would leave it.
TEST(WriteOutputFile, ALinkTheUserNamedIsFollowedAndKept) {
  struct Case {
    const char* what;
    bool fileExists;
  };
  const Case cases[] = {{"a link to a file", true}, {"a link to a file not made yet", false}};
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "real.json";
    const fs::path link = dir.path() / "out.json";
    if (c.fileExists) std::ofstream(file) << "an older and longer recording";
    fs::create_symlink(file, link);

    EXPECT_TRUE(engine::WriteOutputFile(link, "new").ok()) << c.what;

    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(ReadWholeFile(file), "new") << c.what;
  }
}

TEST(WriteOutputFile, AFolderIsRefusedAndKept) {
  TempDir dir;
  fs::create_directory(dir.path() / "out");

  const snake::Result<void> written = engine::WriteOutputFile(dir.path() / "out", "new");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().Message(), (dir.path() / "out").string() + ": it is a folder");
  EXPECT_TRUE(fs::is_directory(dir.path() / "out"));
}

// A pipe of one page, written from the test's side without blocking.
struct SmallPipe {
  int read = -1;
  int write = -1;
  SmallPipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    read = ends[0];
    write = ends[1];
    EXPECT_GT(::fcntl(write, F_SETPIPE_SZ, 4096), 0);
  }
  ~SmallPipe() {
    ::close(read);
    ::close(write);
  }
};

TEST(WriteWaitingForReader, OnceStoppedGivesUpOnAReaderThatTakesNothing) {
  SmallPipe pipe;
  const std::string bytes(3 * 4096, 'x');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Why(engine::WriteWaitingForReader(pipe.write, bytes, [] { return true; })),
            engine::kStoppedWhileTheReaderWaited);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(engine::kWriteStopGraceMilliseconds))
      << "the reader is given the grace first";
}

// A reader that takes a page at a time, more slowly than the grace over all: each page it takes
// gives it the grace again, so a stopped run still hands a live reader the whole output.
TEST(WriteWaitingForReader, AReaderThatKeepsReadingGetsItAllAfterAStop) {
  SmallPipe pipe;
  const std::string bytes(16 * 4096, 'x');
  std::atomic<bool> done{false};
  std::string got;
  std::thread reader([&] {
    char page[4096];
    while (got.size() < bytes.size()) {
      const ssize_t n = ::read(pipe.read, page, sizeof page);
      if (n > 0) got.append(page, static_cast<std::size_t>(n));
      else if (done) break;  // the writer gave up
      std::this_thread::sleep_for(std::chrono::milliseconds(engine::kWriteStopGraceMilliseconds / 10));
    }
  });
  EXPECT_EQ(Why(engine::WriteWaitingForReader(pipe.write, bytes, [] { return true; })), "");
  done = true;
  reader.join();
  EXPECT_EQ(got.size(), bytes.size());
}

TEST(WriteWaitingForReader, WithoutAStopWaitsForAReaderThatComesLate) {
  SmallPipe pipe;
  const std::string bytes(2 * 4096, 'x');
  std::atomic<bool> done{false};
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(engine::kWriteStopGraceMilliseconds + 200));
    char page[4096];
    while (got.size() < bytes.size()) {
      const ssize_t n = ::read(pipe.read, page, sizeof page);
      if (n > 0) got.append(page, static_cast<std::size_t>(n));
      else if (done) break;  // the writer gave up
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_EQ(Why(engine::WriteWaitingForReader(pipe.write, bytes, [] { return false; })), "");
  done = true;
  reader.join();
  EXPECT_EQ(got, bytes);
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every output named on the command line (a recording, a screenshot) is written by this: each
// step failed, interrupted or cut short leaves the earlier file whole and no temporary, and is
// never taken for a success; an interruption is tried again.
class AnOutputWriteFault : public testing::TestWithParam<WriteFaultCase> {};

TEST_P(AnOutputWriteFault, KeepsTheEarlierFileOrWritesTheWholeNewOne) {
  TempDir dir;
  const fs::path out = dir.path() / "out.json";
  std::ofstream(out) << "the earlier output";
  const std::string bytes(100000, 'n');
  FailingFileCalls calls(GetParam().faults);
  std::string why;
  {
    engine::ScopedOutputFileCalls seam(calls);
    why = Why(engine::WriteOutputFile(out, bytes));
  }
  if (GetParam().reason) {
    EXPECT_EQ(why.rfind(GetParam().reason, 0), 0u) << why;
    EXPECT_EQ(ReadWholeFile(out), "the earlier output");
  } else {
    EXPECT_EQ(why, "");
    EXPECT_EQ(ReadWholeFile(out), bytes);
  }
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.json"}) << "a temporary was left";
  EXPECT_EQ(&engine::OutputFileCalls(), &engine::SystemFileCalls()) << "the real calls are back";
}

INSTANTIATE_TEST_SUITE_P(Steps, AnOutputWriteFault, testing::ValuesIn(testing_support::WriteFaultCases()),
                         [](const testing::TestParamInfo<WriteFaultCase>& param) {
                           return std::string(param.param.name);
                         });

// A pipe is written straight through: a write cut short is finished, an interrupted one tried
// again, a failed one or a failed close is a failure.
TEST(WriteOutputFile, APipeIsWrittenWholeOrReportedAsFailed) {
  struct Case {
    const char* name;
    std::vector<testing_support::FileFault> faults;
    const char* reason;
  };
  using testing_support::Call;
  const Case cases[] = {
      {"cut short", {{Call::kWrite, 1, testing_support::FileFault::kHalf}}, nullptr},
      {"interrupted", {{Call::kWrite, 1, EINTR}}, nullptr},
      {"a failed write", {{Call::kWrite, 1, EPIPE}}, "write: Broken pipe"},
      {"a failed close", {{Call::kClose, 1, EIO}}, "close: Input/output error"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FailingFileCalls calls(c.faults);
    std::string why;
    {
      engine::ScopedOutputFileCalls seam(calls);
      why = Why(engine::WriteOutputFile(pipe, "0123456789"));
    }
    char got[32] = {};
    const ssize_t n = ::read(reader, got, sizeof got);
    ::close(reader);
    if (c.reason) {
      EXPECT_EQ(why, c.reason) << c.name;
    } else {
      EXPECT_EQ(why, "") << c.name;
      EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "0123456789") << c.name;
    }
  }
}

}  // namespace
