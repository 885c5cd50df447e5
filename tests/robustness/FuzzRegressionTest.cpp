// Every input the fuzzers started from and every input that once made a reader fail, replayed
// through the same checks the fuzzers run (see tests/fuzz/FuzzTargets.h). A failing input aborts
// the test after naming its file on stderr.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;

using Input = void (*)(const std::uint8_t*, std::size_t);

// The folder name is both the subfolder looked up under each input root and the suffix of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct Kind {
  const char* folder;
  Input input;
};
// GoogleTest finds this by argument-dependent lookup; without it a parameter would be printed as
// raw bytes, which hold pointers.
void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.folder;
}

// Gathers files from both roots without descending into subfolders, in whatever order the file
// system lists them.
std::vector<fs::path> KeptInputs(const char* folder) {
  std::vector<fs::path> files;
  for (const fs::path& root : {fs::path(SNAKE_FUZZ_CORPUS), fs::path(SNAKE_FUZZ_REGRESSIONS)}) {
    // A kind may have inputs under just one root; directory_iterator would throw on a missing
    // folder.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      // Counting the placeholder would let a folder without inputs pass the emptiness check in the
      // test.
      if (entry.is_regular_file() && entry.path().filename() != ".gitkeep") files.push_back(entry.path());
    }
  }
  return files;
}

class FuzzRegression : public testing::TestWithParam<Kind> {};

TEST_P(FuzzRegression, EveryKeptInputPassesTheFuzzChecks) {
  const std::vector<fs::path> files = KeptInputs(GetParam().folder);
  // Otherwise a misnamed or empty folder would pass with nothing replayed.
  ASSERT_FALSE(files.empty()) << "no inputs kept for " << GetParam().folder;
  for (const fs::path& file : files) {
    const std::string bytes = testing_support::ReadWholeFile(file);
    // Printed before the call, because an abort inside it leaves no later chance.
    std::fprintf(stderr, "replaying %s\n", file.c_str());
    GetParam().input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression,
                         testing::Values(Kind{"scene_file", fuzz::SceneFileInput},
                                         Kind{"store_file", fuzz::StoreFileInput},
                                         Kind{"input_recording", fuzz::InputRecordingInput},
                                         Kind{"content_folder", fuzz::ContentFolderInput},
                                         Kind{"font_file", fuzz::FontFileInput},
                                         Kind{"sound_file", fuzz::SoundFileInput}),
                         [](const testing::TestParamInfo<Kind>& param) { return std::string(param.param.folder); });

}  // namespace
