/*
 * Checks that materials naming one picture file share one decoded picture, and that the decoded
 * total is held to a bound. The fixture fills a temporary content folder, points the process-wide
 * content service at it and empties the caches, so byte counts aren't carried over from earlier
 * tests. The tests write material JSON, load it by name, then compare texture handles and the
 * decoded byte count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PictureCache.h"
#include "engine/services/Services.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using testing_support::SceneTestContext;

// A content folder of 4096x4096 pictures (64 MiB each once decoded, a few kilobytes as PNGs) and
// materials that name them.
class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(content_.path() / "materials");
    fs::create_directories(content_.path() / "pictures");
    const auto picture = engine::Bitmap::Filled(4096, 4096, {200, 40, 90, 255});
    const snake::Result<void> written = engine::WritePng(*picture, (content_.path() / "pictures/p0.png").string());
    ASSERT_TRUE(written) << written.error().reason;
    // With p0 this makes five separate files: four to fill the bound and one to pass it.
    for (int i = 1; i < 5; ++i) fs::copy_file(content_.path() / "pictures/p0.png", Picture(i));
    engine::services.content.SetRoot(content_.path());
    engine::services.caches.Clear();
  }
  void TearDown() override {
    // The roots and caches live in engine::services, outside the fixture, so without this reset a
    // later test would still look in this test's folder.
    engine::services.content.SetRoot(testing_support::FixturesDir());
    engine::services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
    engine::services.caches.Clear();
  }
  fs::path Picture(int i) const { return content_.path() / ("pictures/p" + std::to_string(i) + ".png"); }
  void WriteMaterial(const std::string& name, int picture) const {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadMaterial reads it. With picture 4 the texture reads "pictures/p4.png".
    std::ofstream(content_.path() / ("materials/" + name + ".json"))
        << R"({"shader": "unlit", "colors": {"_Color": [1, 1, 1, 1]}, "texture": "pictures/p)" << picture
        << R"(.png"})";
  }

  SceneTestContext ctx_;
  testing_support::TempDir content_;
};

TEST_F(Pictures, APictureNamedByManyMaterialsIsDecodedOnce) {
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < 40; ++i) {
    WriteMaterial("M" + std::to_string(i), 0);
    materials.push_back(engine::LoadMaterial("M" + std::to_string(i)));
    ASSERT_NE(materials.back(), nullptr);
  }
  for (const auto& m : materials) EXPECT_EQ(materials.front()->texture(), m->texture());
  // 64u << 20 is 67,108,864 bytes, or 4096 x 4096 pixels of 4 bytes: one picture, where forty
  // separate decodes would come to 2560 MiB.
  EXPECT_EQ(64u << 20, engine::DecodedPictureBytes());
  // The same file by another spelling of its path is the same picture.
  const auto again = engine::LoadPicture(content_.path() / "pictures/../pictures/p0.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(materials.front()->texture(), *again);
}

// Four fill the bound exactly; a fifth would pass it, and its material draws without it, with one
// line. Once the pictures are let go, their room is free again.
TEST_F(Pictures, AMaterialWhosePictureWouldPassTheBoundLosesItsTextureWithOneLine) {
  std::vector<std::shared_ptr<engine::Material>> held;
  for (int i = 0; i < 4; ++i) {
    WriteMaterial("M" + std::to_string(i), i);
    held.push_back(engine::LoadMaterial("M" + std::to_string(i)));
    ASSERT_NE(nullptr, held.back()->texture());
  }
  EXPECT_EQ(engine::kMaxDecodedPictureBytes, engine::DecodedPictureBytes());
  WriteMaterial("Over", 4);
  // Capturing starts after the four good loads, so the exact comparison below covers just what
  // loading "Over" prints, and a second line would fail it.
  testing::internal::CaptureStderr();
  const auto over = engine::LoadMaterial("Over");
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(nullptr, over) << "the material itself is kept";
  EXPECT_EQ(nullptr, over->texture());
  EXPECT_EQ(
      "material: materials/Over.json: /texture: the image is 4096x4096, 64 MiB decoded, more than the 0 MiB "
      "left for pictures; drawn without its texture\n",
      said);
  EXPECT_EQ(engine::kMaxDecodedPictureBytes, engine::DecodedPictureBytes());

  held.clear();
  engine::ClearMaterialCache();
  EXPECT_EQ(0u, engine::DecodedPictureBytes());
  // This is the file refused above, so its success also shows that the refusal was not remembered.
  const auto later = engine::LoadPicture(Picture(4));
  EXPECT_TRUE(later) << later.error().reason;
}

}  // namespace
