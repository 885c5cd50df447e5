#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SceneTestContext.h"
#include "engine/io/FileWriting.h"

namespace {
using testing_support::TempDir;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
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

    EXPECT_EQ(engine::WriteOutputFile(link, "new"), "") << c.what;

    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(Slurp(file), "new") << c.what;
  }
}

TEST(WriteOutputFile, AFolderIsRefusedAndKept) {
  TempDir dir;
  fs::create_directory(dir.path() / "out");

  EXPECT_EQ(engine::WriteOutputFile(dir.path() / "out", "new"), "it is a folder");
  EXPECT_TRUE(fs::is_directory(dir.path() / "out"));
}

}  // namespace
