#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/Bitmap.h"
#include "engine/ui/FontAtlas.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using engine::FontAtlas;
using testing_support::ReadFileBytes;
using Bytes = std::vector<unsigned char>;

std::shared_ptr<const FontAtlas> FreshAtlas(const Bytes& font, int size) {
  auto atlas = FontAtlas::FromFontData(font, size);
  EXPECT_TRUE(atlas) << atlas.error().reason;
  return atlas ? *atlas : nullptr;
}

// Coverage of the bitmap inside a glyph's quad, and outside every quad given.
int InkInside(const engine::Bitmap& bitmap, const engine::Glyph& g) {
  int ink = 0;
  const auto side = static_cast<float>(bitmap.width);
  for (int y = static_cast<int>(g.v0 * side); y < static_cast<int>(g.v1 * side); ++y) {
    for (int x = static_cast<int>(g.u0 * side); x < static_cast<int>(g.u1 * side); ++x) {
      ink += bitmap.At(x, y).a;
    }
  }
  return ink;
}

int InkTotal(const engine::Bitmap& bitmap) {
  int ink = 0;
  for (const std::uint8_t c : bitmap.coverage) ink += c;
  return ink;
}

// Drawn a glyph at a time as they are found, the atlas ends as the rasteriser's packer makes it
// when it draws the whole range at once: the same side, places, quads, advances and every pixel.
// (The pictures depend on it.)
TEST(FontAtlas, DrawnGlyphByGlyphItIsThePackersAtlasToThePixel) {
  struct Case {
    const char* file;
    int size;
  };
  const Case cases[] = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 4},
                        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 17},
                        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 40},
                        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.size));
    const Bytes font = ReadFileBytes(c.file);
    ASSERT_FALSE(font.empty());
    const auto atlas = FreshAtlas(font, c.size);
    ASSERT_NE(nullptr, atlas);
    const engine::Bitmap& bitmap = *atlas->bitmap();
    const int side = bitmap.width;
    ASSERT_EQ(side, bitmap.height);

    constexpr int kCount = static_cast<int>(FontAtlas::kLast - FontAtlas::kFirst + 1);
    Bytes eager(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_packedchar packed[kCount];
    stbtt_pack_context pack;
    ASSERT_TRUE(stbtt_PackBegin(&pack, eager.data(), side, side, 0, 1, nullptr));
    const int packedAll = stbtt_PackFontRange(&pack, font.data(), 0, STBTT_POINT_SIZE(static_cast<float>(c.size)),
                                              static_cast<int>(FontAtlas::kFirst), kCount, packed);
    stbtt_PackEnd(&pack);
    ASSERT_TRUE(packedAll);

    // In an order of its own, so no glyph's drawing leans on its neighbour's having been drawn.
    for (int i = kCount - 2; i >= 0; i -= 2) atlas->Find(FontAtlas::kFirst + static_cast<std::uint32_t>(i));
    for (int i = 0; i < kCount; i += 2) atlas->Find(FontAtlas::kFirst + static_cast<std::uint32_t>(i));
    for (int i = 0; i < kCount; ++i) {
      const stbtt_packedchar& p = packed[i];
      const engine::Glyph& g = atlas->Measure(FontAtlas::kFirst + static_cast<std::uint32_t>(i));
      const float inv = 1.0f / static_cast<float>(side);
      EXPECT_EQ(p.xoff, g.x0) << i;
      EXPECT_EQ(p.xoff2, g.x1) << i;
      EXPECT_EQ(-p.yoff2, g.y0) << i;
      EXPECT_EQ(-p.yoff, g.y1) << i;
      EXPECT_EQ(static_cast<float>(p.x0) * inv, g.u0) << i;
      EXPECT_EQ(static_cast<float>(p.x1) * inv, g.u1) << i;
      EXPECT_EQ(1.0f - static_cast<float>(p.y1) * inv, g.v0) << i;
      EXPECT_EQ(1.0f - static_cast<float>(p.y0) * inv, g.v1) << i;
      EXPECT_EQ(p.xadvance, g.advance) << i;
      EXPECT_EQ(p.x1 > p.x0 && p.y1 > p.y0, g.visible) << i;
    }
    int differing = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const std::size_t top =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
        differing += eager[top] != bitmap.At(x, side - 1 - y).a;
      }
    }
    EXPECT_EQ(0, differing) << "pixels unlike the packer's";
  }
}

TEST(FontAtlas, DrawsAGlyphTheFirstTimeItIsFoundAndOnlyThen) {
  const auto atlas = FreshAtlas(ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 40);
  ASSERT_NE(nullptr, atlas);
  const engine::Bitmap& bitmap = *atlas->bitmap();
  EXPECT_EQ(0, InkTotal(bitmap)) << "nothing is drawn before it is asked for";

  // Measuring text needs no ink.
  const std::uint64_t made = bitmap.version;
  const engine::Glyph& measured = atlas->Measure('A');
  EXPECT_GT(measured.advance, 0.0f);
  EXPECT_EQ(made, bitmap.version);
  EXPECT_EQ(0, InkTotal(bitmap));

  // Found, it is drawn inside its own quad, and the new version sends the texture again.
  const engine::Glyph& a = atlas->Find('A');
  EXPECT_GT(bitmap.version, made);
  EXPECT_GT(InkInside(bitmap, a), 0);
  EXPECT_EQ(InkTotal(bitmap), InkInside(bitmap, a));

  // Found again: nothing new to send.
  const std::uint64_t once = bitmap.version;
  atlas->Find('A');
  EXPECT_EQ(once, bitmap.version);

  // A space has nothing to draw; a code point outside the atlas is drawn as '?'.
  atlas->Find(' ');
  EXPECT_EQ(once, bitmap.version);
  const engine::Glyph& outside = atlas->Find(0xE9);
  const engine::Glyph& question = atlas->Measure('?');
  EXPECT_EQ(&question, &outside);
  EXPECT_GT(bitmap.version, once);
  EXPECT_GT(InkInside(bitmap, question), 0);
  EXPECT_EQ(InkTotal(bitmap), InkInside(bitmap, a) + InkInside(bitmap, question));
}

}  // namespace
