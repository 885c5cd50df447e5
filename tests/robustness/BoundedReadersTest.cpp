// Every reader of outside JSON refuses a file too large or nested too deep before it builds
// anything from it, and says so: the scene files, the store file and input recordings. The worst
// case of each bound is tried: the largest file of nothing but brackets, and a file that never ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LevelPlay.h"
#include "engine/graphics/Bitmap.h"
#include "engine/io/Content.h"
#include "engine/io/SceneFileError.h"
#include "engine/services/InputRecording.h"
#include "engine/services/PersistentStore.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace snake::robustness {
namespace {
using testing_support::ReadWholeFile;
namespace fs = std::filesystem;
using engine::Content;
using testing_support::TempDir;

std::string Brackets(std::size_t count) {
  return std::string(count, '[');
}

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// What a reader said about a text: empty when it was accepted.
using Reader = std::string (*)(const std::string& text);

std::string ReadAsSceneFile(const std::string& text) {
  TempDir dir;
  WriteFile(dir.path() / "scene.json", text);
  Content content;
  content.SetRoot(dir.path());
  try {
    content.LoadJson("scene.json");
  } catch (const engine::SceneFileError& e) {
    return e.what();
  }
  return "";
}

std::string ReadAsRecording(const std::string& text) {
  try {
    engine::ParseInputRecording(text, "recording.json");
  } catch (const engine::RecordingError& e) {
    return e.what();
  }
  return "";
}

std::string ReadAsStore(const std::string& text) {
  TempDir dir;
  WriteFile(dir.path() / "progress.json", text);
  engine::PersistentStore store;
  store.Open(dir.path());
  if (store.lastProblem().empty()) return "";
  // Refused stores are set aside whole, not truncated or rewritten.
  if (ReadWholeFile(dir.path() / "progress.json.corrupt") != text) return "the refused file was not kept as it was";
  return store.lastProblem();
}

struct Bound {
  const char* name;
  Reader read;
  std::uintmax_t maxBytes;
};

class BoundedReader : public testing::TestWithParam<Bound> {};

TEST_P(BoundedReader, RefusesTheLargestFileOfBracketsForItsNesting) {
  const std::string said = GetParam().read(Brackets(GetParam().maxBytes));
  EXPECT_NE(said.find("nested deeper than 64 levels (line 1, column 65)"), std::string::npos) << said;
}

TEST_P(BoundedReader, RefusesAFileOneByteTooLargeForItsSize) {
  const std::string said = GetParam().read(std::string(GetParam().maxBytes + 1, ' '));
  EXPECT_NE(said.find("larger than"), std::string::npos) << said;
}

TEST_P(BoundedReader, RefusesOneLevelMoreThanTheBound) {
  const std::string said = GetParam().read("{\"x\": " + Nested(64) + "}");
  EXPECT_NE(said.find("nested deeper than 64 levels"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Readers, BoundedReader,
                         testing::Values(Bound{"SceneFile", ReadAsSceneFile, Content::kMaxFileBytes},
                                         Bound{"Recording", ReadAsRecording, Content::kMaxFileBytes},
                                         Bound{"StoreFile", ReadAsStore, engine::PersistentStore::kMaxFileBytes}),
                         [](const testing::TestParamInfo<Bound>& param) { return std::string(param.param.name); });

TEST(BoundedRead, ASceneFileNestedAsDeepAsAllowedIsRead) {
  EXPECT_EQ(ReadAsSceneFile("{\"objects\": [], \"x\": " + Nested(63) + "}"), "");
}

TEST(BoundedRead, ADeviceIsRefusedBeforeAByteIsRead) {
  const auto text = engine::ReadBoundedFile("/dev/zero", 1u << 20);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().kind, engine::ReadFailure::kNotARegularFile);
  EXPECT_EQ(text.error().place, "/dev/zero");
  EXPECT_EQ(text.error().reason, "not a regular file (a device)");
}

TEST(BoundedRead, AStoreThatIsAFolderIsSetAsideAndReported) {
  TempDir dir;
  fs::create_directory(dir.path() / "progress.json");
  engine::PersistentStore store;
  store.Open(dir.path());
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_NE(store.lastProblem().find("unreadable"), std::string::npos) << store.lastProblem();
  EXPECT_TRUE(fs::is_directory(dir.path() / "progress.json.corrupt"));
}

// A PNG of a few bytes can claim a picture of any size in its header, and the decoder would take
// the memory for it before it found the data missing.
TEST(BoundedRead, AnImageClaimingMoreThanTheBoundIsRefusedByItsHeader) {
  TempDir dir;
  const fs::path file = dir.path() / "claims.png";
  ASSERT_TRUE(engine::WritePng(*engine::Bitmap::Filled(1, 1, {1, 2, 3, 255}), file.string()));
  ASSERT_TRUE(engine::LoadPng(file.string()));
  struct Claim {
    std::uint32_t width, height;
    bool refused;  // for its size; a claim within the bounds fails later, on the missing data
  };
  constexpr std::uint32_t kSide = engine::kMaxPngSide;
  const Claim claims[] = {{kSide, 2048, false}, {kSide + 1, 1, true}, {1, kSide + 1, true}, {4097, 4096, true}};
  for (const Claim& c : claims) {
    std::string bytes = ReadWholeFile(file);
    // The header's width and height, big-endian, right after the signature and the chunk's head.
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<char>(c.width >> (24 - 8 * i));
      bytes[20 + i] = static_cast<char>(c.height >> (24 - 8 * i));
    }
    WriteFile(file, bytes);
    const auto loaded = engine::LoadPng(file.string());
    ASSERT_FALSE(loaded);
    const std::string& why = loaded.error().reason;
    EXPECT_EQ(why.find("larger than") != std::string::npos, c.refused) << c.width << "x" << c.height << ": " << why;
  }
}

}  // namespace
}  // namespace snake::robustness
