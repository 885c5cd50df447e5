#include "engine/ui/FontAtlas.h"

// The packer the rasteriser is built with: its rectangles are handed to it.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/graphics/Bitmap.h"
#include "engine/io/DataFile.h"
#include "engine/io/PrintableText.h"
#include "engine/io/SceneFileError.h"
#include "engine/services/Services.h"
#include "engine/ui/FontFileCheck.h"

namespace snake::engine {

struct FontAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  // In font units, worked out by the check (the rasteriser's own lookup trusts the file).
  std::array<std::array<std::int16_t, FontFileCheck::kCount>, FontFileCheck::kCount> kerning{};
};

namespace {
static_assert(FontFileCheck::kFirst == FontAtlas::kFirst && FontFileCheck::kLast == FontAtlas::kLast,
              "the check reads the glyphs the atlas draws");
constexpr int kLargestAtlas = 4096;
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;  // a font is a few hundred KiB
}  // namespace

std::filesystem::path FontAtlas::FontFile(FontFace face) {
  const char* name = face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  try {
    const std::filesystem::path packaged = services.content.Resolve(std::string("fonts/") + name);
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
  } catch (const ContentPathError&) {
    // A content folder that refuses the path (a link leading out of it) has no font of its own.
  }
  return SystemFontFile(face);
}

std::filesystem::path FontAtlas::SystemFontFile(FontFace face) {
  const char* name = face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name;
}

// Fonts read and atlases built so far; owned by the services, so a Reset drops them.
struct FontAtlas::Library {
  std::map<FontFace, std::shared_ptr<Font>> fonts;
  std::map<std::pair<FontFace, int>, std::shared_ptr<const FontAtlas>> atlases;
};

snake::Result<std::shared_ptr<FontAtlas::Font>> FontAtlas::ReadFont(std::vector<unsigned char> data) {
  const snake::Result<FontFileCheck> check = CheckFontFile(data);
  if (!check) return check.error();
  auto font = std::make_shared<Font>();
  font->data = std::move(data);
  font->kerning = check->kerning;
  if (!stbtt_InitFont(&font->info, font->data.data(), 0)) return snake::Error::Because("the rasteriser cannot read it");
  return font;
}

std::shared_ptr<FontAtlas::Font> FontAtlas::LoadFont(FontFace face) {
  auto& fonts = services.caches.Get<Library>().fonts;
  if (auto it = fonts.find(face); it != fonts.end()) return it->second;
  const auto read = [](const std::filesystem::path& file) -> snake::Result<std::shared_ptr<Font>> {
    const auto text = ReadBoundedFile(file, kMaxFontBytes);
    if (!text) return snake::Error(text.error());
    // Copied as bytes: element by element, a font's megabyte is a millisecond of the start.
    std::vector<unsigned char> bytes(text->size());
    if (!text->empty()) std::memcpy(bytes.data(), text->data(), text->size());
    return ReadFont(std::move(bytes));
  };
  std::filesystem::path file = FontFile(face);
  snake::Result<std::shared_ptr<Font>> font = read(file);
  const std::filesystem::path system = SystemFontFile(face);
  if (!font && file != system) {
    std::fprintf(stderr, "text: the font %s cannot be used (%s); using %s\n", PrintableText(file.string()).c_str(),
                 PrintableText(font.error().reason).c_str(), system.c_str());
    file = system;
    font = read(file);
  }
  // Remembered as missing: one line, and labels draw nothing.
  if (!font) {
    std::fprintf(stderr, "text: cannot read the font %s (%s); text is not drawn\n",
                 PrintableText(file.string()).c_str(), PrintableText(font.error().reason).c_str());
  }
  const std::shared_ptr<Font> kept = font ? *font : nullptr;
  fonts.emplace(face, kept);
  return kept;
}

snake::Result<std::shared_ptr<const FontAtlas>> FontAtlas::FromFontData(std::vector<unsigned char> data,
                                                                        int pixelSize) {
  const snake::Result<std::shared_ptr<Font>> font = ReadFont(std::move(data));
  if (!font) return font.error();
  auto atlas = Build(*font, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize));
  if (!atlas) return snake::Error::Because("its glyphs do not fit an atlas");
  return atlas;
}

FontAtlas::~FontAtlas() = default;

// Atlases go before fonts: each holds a reference to its font, so a font's count can fall to 1
// only once its atlases are gone.
int FontAtlas::ReleaseUnused() {
  Library& library = services.caches.Get<Library>();
  int released = 0;
  for (auto it = library.atlases.begin(); it != library.atlases.end();) {
    // A count of 1 means the library holds the last reference. Null entries stay, so failures are
    // not retried.
    if (it->second && it->second.use_count() == 1) {
      it = library.atlases.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  // A font that could not be read stays remembered as missing (reported once).
  std::erase_if(library.fonts, [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
  return released;
}

std::shared_ptr<const FontAtlas> FontAtlas::Get(FontFace face, int pixelSize) {
  auto& atlases = services.caches.Get<Library>().atlases;
  // Clamped before the key is made, so sizes 1 and 4 share one atlas.
  const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const auto key = std::make_pair(face, size);
  if (auto it = atlases.find(key); it != atlases.end()) return it->second;
  std::shared_ptr<const FontAtlas> atlas;
  if (auto font = LoadFont(face)) atlas = Build(font, size);
  atlases.emplace(key, atlas);
  return atlas;
}

std::shared_ptr<const FontAtlas> FontAtlas::Build(const std::shared_ptr<Font>& font, int pixelSize) {
  std::shared_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->font_ = font;
  atlas->pixelSize_ = pixelSize;
  atlas->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(pixelSize));
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &lineGap);
  atlas->ascent_ = static_cast<float>(ascent) * atlas->scale_;
  atlas->descent_ = static_cast<float>(descent) * atlas->scale_;
  atlas->lineGap_ = static_cast<float>(lineGap) * atlas->scale_;

  // The smallest square that holds every glyph. The packer places a glyph wider than the square
  // all the same, and draws it past the square's rows: the side starts wide enough for the widest.
  int widest = 0;
  int tallest = 0;
  for (std::uint32_t cp = kFirst; cp <= kLast; ++cp) {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(&font->info, static_cast<int>(cp), atlas->scale_, atlas->scale_, &x0, &y0, &x1, &y1);
    widest = std::max(widest, x1 - x0 + 1);  // and the packing's padding
    tallest = std::max(tallest, y1 - y0 + 1);
  }
  int side = 64;
  while (side < widest || side < tallest) {
    if (side > kLargestAtlas) return nullptr;
    side *= 2;
  }
  for (;; side *= 2) {
    if (side > kLargestAtlas) return nullptr;
    if (atlas->Place(side)) break;
  }

  // Blank until a glyph is first asked for: drawing every glyph of every size up front is most
  // of what the first frame would wait for, and most labels use a handful of them.
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = side;
  bitmap->height = side;
  bitmap->coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  atlas->bitmap_ = bitmap;
  return atlas;
}

// Where each glyph goes in a square atlas of `side`, as the rasteriser's packer places a range of
// glyphs (the same places, quads and advances it gives when it draws them all at once); false when
// they do not fit.
bool FontAtlas::Place(int side) {
  constexpr int kPadding = 1;
  constexpr int count = static_cast<int>(kGlyphCount);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, nullptr, side, side, 0, kPadding, nullptr)) return false;
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize_));
  range.first_unicode_codepoint_in_range = static_cast<int>(kFirst);
  range.num_chars = count;
  stbrp_rect rects[kGlyphCount] = {};
  stbtt_PackFontRangesGatherRects(&pack, &font_->info, &range, 1, rects);
  stbtt_PackFontRangesPackRects(&pack, rects, count);
  stbtt_PackEnd(&pack);

  const float inv = 1.0f / static_cast<float>(side);
  int missing = -1;  // the first code point the font has no glyph for: the others share its quad
  for (int i = 0; i < count; ++i) {
    const stbrp_rect& r = rects[i];
    GlyphPlace& place = places_[static_cast<std::size_t>(i)];
    if (r.was_packed && r.w != 0 && r.h != 0) {
      const int glyph = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(kFirst) + i);
      // The padding goes on the left and top, as the packer draws it.
      place = {r.x + kPadding, r.y + kPadding, r.w - kPadding, r.h - kPadding, glyph, i};
      int advance = 0;
      int bearing = 0;
      int x0 = 0;
      int y0 = 0;
      int x1 = 0;
      int y1 = 0;
      stbtt_GetGlyphHMetrics(&font_->info, glyph, &advance, &bearing);
      stbtt_GetGlyphBitmapBox(&font_->info, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
      Glyph& g = glyphs_[static_cast<std::size_t>(i)];
      g.x0 = static_cast<float>(x0);
      g.x1 = static_cast<float>(x0 + place.w);
      g.y0 = -static_cast<float>(y0 + place.h);
      g.y1 = -static_cast<float>(y0);
      g.u0 = static_cast<float>(place.x) * inv;
      g.u1 = static_cast<float>(place.x + place.w) * inv;
      g.v0 = 1.0f - static_cast<float>(place.y + place.h) * inv;
      g.v1 = 1.0f - static_cast<float>(place.y) * inv;
      g.advance = scale_ * static_cast<float>(advance);
      g.visible = place.w > 0 && place.h > 0;
      if (glyph == 0 && missing < 0) missing = i;
    } else if (r.was_packed && r.w == 0 && r.h == 0 && missing >= 0) {
      place = places_[static_cast<std::size_t>(missing)];
      glyphs_[static_cast<std::size_t>(i)] = glyphs_[static_cast<std::size_t>(missing)];
    } else {
      return false;
    }
  }
  return true;
}

void FontAtlas::Draw(std::size_t index) const {
  const GlyphPlace& place = places_[index];
  const auto source = static_cast<std::size_t>(place.source);
  if (drawn_[source]) return;
  drawn_[source] = true;
  if (place.w <= 0 || place.h <= 0) return;
  // Drawn top row first, as the rasteriser writes, then turned over into the atlas (row 0 at the
  // bottom).
  std::vector<unsigned char> rows(static_cast<std::size_t>(place.w) * static_cast<std::size_t>(place.h), 0);
  stbtt_MakeGlyphBitmapSubpixel(&font_->info, rows.data(), place.w, place.h, place.w, scale_, scale_, 0.0f, 0.0f,
                                place.glyph);
  const auto side = static_cast<std::size_t>(bitmap_->width);
  for (int y = 0; y < place.h; ++y) {
    const unsigned char* src = rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(place.w);
    const std::size_t row = side - 1 - static_cast<std::size_t>(place.y + y);
    std::copy(src, src + place.w, bitmap_->coverage.data() + row * side + static_cast<std::size_t>(place.x));
  }
  ++bitmap_->version;
}

const Glyph& FontAtlas::Find(std::uint32_t codepoint) const {
  const std::size_t index = Index(codepoint);
  Draw(index);
  return glyphs_[index];
}

const Glyph& FontAtlas::Measure(std::uint32_t codepoint) const {
  return glyphs_[Index(codepoint)];
}

std::size_t FontAtlas::Index(std::uint32_t codepoint) {
  if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
  return codepoint - kFirst;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right) const {
  const auto index = [](std::uint32_t cp) { return (cp < kFirst || cp > kLast ? '?' : cp) - kFirst; };
  return static_cast<float>(font_->kerning[index(left)][index(right)]) * scale_;
}

// i must be below text.size(). The lead byte gives the number of continuation bytes, each adding
// six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC, and i moves on by 3.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    ++i;
    return kReplacement;
  }
  // The last byte needed is at i + extra, so a sequence cut off by the end of the text is rejected
  // before anything is read past it.
  if (i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const std::uint8_t b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so an ASCII letter after a broken sequence is still
      // decoded.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace snake::engine
