#pragma once
// The trust boundary of a font file. The rasteriser reads a font through offsets the file gives,
// without looking at where they lead, so a font is read here first with every read checked
// against the file and its tables: the table directory, the tables it needs (head, hhea, maxp,
// hmtx, loca, glyf, the Unicode character maps), the outline of every glyph the atlas draws (and
// of every part a composite glyph is made of), and the kerning. A font that passes can be
// rasterised without reading outside itself.
//
// Kerning is worked out here too, for the pairs of the atlas's glyphs, rather than asked of the
// rasteriser on every draw: its kerning lookups follow the file's offsets unchecked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/Result.h"

namespace snake::engine {

struct FontFileCheck {
  static constexpr std::uint32_t kFirst = 32;  // the code points the atlas holds
  static constexpr std::uint32_t kLast = 126;
  static constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
  // A composite glyph made of composites, this many deep at most (real fonts use one or two).
  static constexpr int kMaxCompositeDepth = 8;
  // Points of one glyph with all its parts put together.
  static constexpr long long kMaxGlyphPoints = 1 << 16;
  // Steps of the kerning search over every pair of the atlas's glyphs.
  static constexpr long long kMaxKerningSteps = 20'000'000;

  // Extra advance between two of the atlas's code points, in font units: [left - kFirst][right -
  // kFirst].
  std::array<std::array<std::int16_t, kCount>, kCount> kerning{};
};

// What a font that can be trusted holds, or why it cannot ("the table directory lies outside the
// file").
snake::Result<FontFileCheck> CheckFontFile(std::span<const unsigned char> data);

}  // namespace snake::engine
