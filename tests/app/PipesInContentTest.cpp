// A named pipe put where the game reads a content file (a sound, a shader, an image) must not
// hold the game: opening a pipe waits until someone writes to it, and nobody will. Each run is
// the whole program in a window with sound, the pipe laid over the game's content; it must end
// on its own and say which file it could not read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramProcess.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using app_test::ProgramOptions;
using app_test::RunProgramProcess;
using testing_support::TempDir;

struct PipeCase {
  const char* name;
  const char* file;  // in the content folder
};

class PipesInContent : public testing::TestWithParam<PipeCase> {};

TEST_P(PipesInContent, TheRunEndsAndNamesTheFile) {
  TempDir dir;
  const fs::path overlay = dir.path() / "content";
  const fs::path pipe = overlay / GetParam().file;
  fs::create_directories(pipe.parent_path());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ProgramOptions options;
  options.timeLimit = std::chrono::seconds(30);
  const auto run = RunProgramProcess({"--autoplay", "--frames", "60", "--screen", "270x480", "--content",
                                      overlay.string(), "--data-dir", (dir.path() / "data").string()},
                                     options);
  EXPECT_FALSE(run.timedOut) << "the run waited on the pipe";
  EXPECT_NE(run.errors.find(GetParam().file), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("not a regular file (a named pipe)"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, PipesInContent,
                         testing::Values(PipeCase{"ASound", "sounds/tap.wav"}, PipeCase{"TheMusic", "sounds/music.wav"},
                                         PipeCase{"AShader", "shaders/lit.frag"},
                                         PipeCase{"TheWindowIcon", "icons/snake-ascent.png"}),
                         [](const testing::TestParamInfo<PipeCase>& param) { return std::string(param.param.name); });

}  // namespace
