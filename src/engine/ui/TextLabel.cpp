/*
 * Lays out a label's text as one textured quad per visible glyph, taken from a font atlas of a
 * whole pixel size. The setters store a value and mark the vertices dirty only when it changes;
 * PopulateMesh later does the layout from the stored values. Atlas metrics are in atlas pixels, so
 * both the mesh and PreferredWidth scale them by font size over atlas pixel size.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Bitmap.h"
#include "engine/io/SceneFileError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
namespace {
int RasterSize(float fontSize) {
  const float rounded = std::round(fontSize);
  return static_cast<int>(
      std::clamp(rounded, static_cast<float>(FontAtlas::kMinPixelSize), static_cast<float>(FontAtlas::kMaxPixelSize)));
}
}  // namespace

void TextLabel::SetText(std::string text) {
  if (text.size() > kMaxTextBytes) {
    const std::size_t given = text.size();
    // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut steps
    // back: a three-byte character starting at byte 16383 moves the cut from 16384 to 16383 and is
    // dropped whole.
    std::size_t cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    text.resize(cut);
    scene().faults().Report("TextLabel on '" + object().Path() + "'",
                            "a text of " + std::to_string(given) + " bytes is cut to its first " + std::to_string(cut));
  }
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
}

void TextLabel::LoadText(std::string text) {
  if (text.size() > kMaxTextBytes) {
    throw FieldError("a text of " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxTextBytes));
  }
  SetText(std::move(text));
}

void TextLabel::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
}

void TextLabel::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  SetVerticesDirty();
}

void TextLabel::SetAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  SetVerticesDirty();
}

void TextLabel::SetVerticalAlignment(TextVerticalAlignment alignment) {
  if (alignment == verticalAlignment_) return;
  verticalAlignment_ = alignment;
  SetVerticesDirty();
}

const FontAtlas* TextLabel::Atlas() const {
  const FontFace face = bold_ ? FontFace::Bold : FontFace::Regular;
  const int size = RasterSize(fontSize_);
  // atlasLooked_ remembers a failed lookup too, so a missing font is not asked for again until the
  // face or the raster size changes.
  if (!atlasLooked_ || atlasFace_ != face || atlasSize_ != size) {
    atlas_ = FontAtlas::Get(face, size);
    atlasBitmap_ = atlas_ ? atlas_->bitmap() : nullptr;
    atlasLooked_ = true;
    atlasFace_ = face;
    atlasSize_ = size;
  }
  return atlas_.get();
}

const std::shared_ptr<Bitmap>& TextLabel::mainTexture() const {
  // Called for its side effect: it brings atlasBitmap_ up to date with the current face and size.
  Atlas();
  return atlasBitmap_;
}

float TextLabel::LineWidth(const FontAtlas& atlas, std::size_t begin, std::size_t end) const {
  float width = 0.0f;
  // Zero means no character yet, so the first one of a line gets no kerning. NextCodepoint moves i
  // forward, which is why the loop has no increment.
  std::uint32_t previous = 0;
  for (std::size_t i = begin; i < end;) {
    const std::uint32_t cp = NextCodepoint(text_, i);
    if (previous) width += atlas.Kerning(previous, cp);
    width += atlas.Measure(cp).advance;
    previous = cp;
  }
  return width;
}

float TextLabel::PreferredWidth() const {
  const FontAtlas* atlas = Atlas();
  if (!atlas || !(fontSize_ > 0.0f)) return 0.0f;
  float widest = 0.0f;
  std::size_t begin = 0;
  // The <= gives an empty text, or one ending in a newline, its last empty line; begin then
  // becomes size + 1 and ends the loop.
  while (begin <= text_.size()) {
    std::size_t end = text_.find('\n', begin);
    if (end == std::string::npos) end = text_.size();
    widest = std::max(widest, LineWidth(*atlas, begin, end));
    begin = end + 1;
  }
  return widest * fontSize_ / static_cast<float>(atlas->pixelSize());
}

void TextLabel::PopulateMesh(UIMeshBuilder& builder) {
  // Cleared before the early return, so a label with nothing to draw leaves an empty mesh.
  builder.Clear();
  const FontAtlas* atlas = Atlas();
  if (!atlas || text_.empty() || !(fontSize_ > 0.0f)) return;

  const float k = fontSize_ / static_cast<float>(atlas->pixelSize());  // atlas pixels to canvas units
  const RectF r = PixelAdjustedRect();
  const Rgba8 c = color().ToRgba8();
  const Vec2 z{};

  const int lines = static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1;
  const float lineHeight = atlas->lineHeight() * k;
  // One line takes ascent minus descent and each further line adds a line height: with ascent 30,
  // descent -8, line height 40 and k 1, three lines take 38 + 80 = 118.
  const float blockHeight = (atlas->ascent() - atlas->descent()) * k + lineHeight * static_cast<float>(lines - 1);
  float top = r.yMax();
  // A block of 40 in a rectangle of height 100 at y 0 gets its top at 70, leaving 30 above and
  // below.
  if (verticalAlignment_ == TextVerticalAlignment::Middle) top = r.y + (r.height + blockHeight) * 0.5f;
  else if (verticalAlignment_ == TextVerticalAlignment::Bottom) top = r.y + blockHeight;
  float baseline = top - atlas->ascent() * k;

  std::size_t begin = 0;
  while (begin <= text_.size()) {
    std::size_t end = text_.find('\n', begin);
    if (end == std::string::npos) end = text_.size();
    const float width = LineWidth(*atlas, begin, end) * k;
    float pen = r.x;
    // A line wider than the rectangle makes the offset negative, so it overflows equally on both
    // sides.
    if (alignment_ == TextAlignment::Center) pen = r.x + (r.width - width) * 0.5f;
    else if (alignment_ == TextAlignment::Right) pen = r.xMax() - width;

    std::uint32_t previous = 0;
    for (std::size_t i = begin; i < end;) {
      const std::uint32_t cp = NextCodepoint(text_, i);
      if (previous) pen += atlas->Kerning(previous, cp) * k;
      const Glyph& g = atlas->Find(cp);
      if (g.visible) {
        const float x0 = pen + g.x0 * k;
        const float x1 = pen + g.x1 * k;
        const float y0 = baseline + g.y0 * k;
        const float y1 = baseline + g.y1 * k;
        // Taken before the four vertices are added, so it is the index of this quad's first
        // corner.
        const auto first = static_cast<std::int32_t>(builder.vertexCount());
        builder.AddVertex({x0, y0, 0}, c, {g.u0, g.v0}, z, z, z, {}, {});
        builder.AddVertex({x0, y1, 0}, c, {g.u0, g.v1}, z, z, z, {}, {});
        builder.AddVertex({x1, y1, 0}, c, {g.u1, g.v1}, z, z, z, {}, {});
        builder.AddVertex({x1, y0, 0}, c, {g.u1, g.v0}, z, z, z, {}, {});
        builder.AddTriangle(first, first + 1, first + 2);
        builder.AddTriangle(first + 2, first + 3, first);
      }
      // Glyphs without a quad still advance the pen, so they keep their space.
      pen += g.advance * k;
      previous = cp;
    }
    baseline -= lineHeight;
    begin = end + 1;
  }
}

}  // namespace snake::engine
