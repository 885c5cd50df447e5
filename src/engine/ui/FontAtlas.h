#pragma once
// A glyph atlas of one font at one pixel size: the printable ASCII glyphs rasterised into a Bitmap
// (white RGB, coverage in alpha, row 0 at the bottom) with each glyph's quad and advance. Atlases
// are made once per font and size and shared by every label that uses them. Every glyph's place
// is settled when the atlas is made; a glyph is drawn into it the first time it is found, and the
// bitmap's version moves on, so the texture follows.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Result.h"

namespace snake::engine {

struct Bitmap;

enum class FontFace { Regular, Bold };

struct Glyph {
  // The quad, in pixels relative to the pen on the baseline, y up.
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  // Its place in the atlas, in texture coordinates (v = 0 at the bottom row).
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  float advance = 0.0f;  // pixels the pen moves on
  bool visible = false;  // has any coverage (a space has none)
};

class FontAtlas {
 public:
  static constexpr std::uint32_t kFirst = 32;
  static constexpr std::uint32_t kLast = 126;
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 128;

  // The shared atlas of a face at a pixel size (clamped to [kMinPixelSize, kMaxPixelSize]);
  // nullptr when no font file of the face can be read and trusted (reported once on stderr).
  static std::shared_ptr<const FontAtlas> Get(FontFace face, int pixelSize);
  // The font file a face comes from: fonts/<name>.ttf of the content folder when it has one (a
  // phone has no system fonts, so its packaged content carries them), else the system's. A
  // packaged font that cannot be trusted gives way to the system's, with one line.
  static std::filesystem::path FontFile(FontFace face);
  static std::filesystem::path SystemFontFile(FontFace face);
  // An atlas of a font held in memory, checked as a font file is (tests, fuzzing), or why the font
  // is refused.
  static snake::Result<std::shared_ptr<const FontAtlas>> FromFontData(std::vector<unsigned char> data, int pixelSize);
  // Drops the atlases no label holds and the fonts no atlas uses; they are built again when
  // asked for. How many atlases went.
  static int ReleaseUnused();

  int pixelSize() const { return pixelSize_; }
  const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }
  // Font metrics at this size, in pixels: ascent above the baseline, descent below it (negative),
  // and the gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph of a code point, drawn into the bitmap if it was not yet; '?' stands in for those
  // outside the atlas.
  const Glyph& Find(std::uint32_t codepoint) const;
  // The same glyph's quad and advance, for measuring text: it need not be drawn.
  const Glyph& Measure(std::uint32_t codepoint) const;
  // Extra pen movement between two code points, in pixels (usually 0 or negative); those outside
  // the atlas kern as the '?' drawn for them.
  float Kerning(std::uint32_t left, std::uint32_t right) const;

  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

 private:
  struct Font;
  struct Library;
  FontAtlas() = default;
  static std::shared_ptr<Font> LoadFont(FontFace face);
  static snake::Result<std::shared_ptr<Font>> ReadFont(std::vector<unsigned char> data);
  static std::shared_ptr<const FontAtlas> Build(const std::shared_ptr<Font>& font, int pixelSize);
  bool Place(int side);
  void Draw(std::size_t index) const;
  static std::size_t Index(std::uint32_t codepoint);

  // A glyph's rectangle in the atlas (x, y from the top left, as the rasteriser writes), the
  // font's glyph drawn there, and the code point whose glyph fills it (a code point the font
  // lacks shares the first such one's).
  struct GlyphPlace {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int glyph = 0;
    int source = 0;
  };
  static constexpr std::size_t kGlyphCount = kLast - kFirst + 1;

  std::shared_ptr<Font> font_;
  int pixelSize_ = 0;
  float scale_ = 1.0f;  // font units to pixels
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  std::array<Glyph, kGlyphCount> glyphs_{};
  std::array<GlyphPlace, kGlyphCount> places_{};
  mutable std::bitset<kGlyphCount> drawn_;
  std::shared_ptr<Bitmap> bitmap_;
};

// Decodes UTF-8 one code point at a time from text[i], moving i on. Bytes that do not form a
// code point come out as U+FFFD, one byte each.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i);

}  // namespace snake::engine
