// The rasteriser is compiled into this input rather than taken from the system's library, so the
// sanitizers watch its reads too (its definitions here are the ones the font atlas links to). It
// packs with the rectangle packer, as the system's library does and as the atlas expects.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontFileCheck.h"

using namespace snake;

namespace snake::fuzz {

void FontFileInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> font(data, data + size);
  const auto check = engine::CheckFontFile(font);
  const auto made = engine::FontAtlas::FromFontData(font, 16);
  if (!check) {
    Check(!made && made.error().reason == check.error().reason, "a refused font made an atlas or another reason");
    return;
  }
  // Trusted: rasterised without reading outside the file (the sanitizers watch), and what came
  // out is sound. Glyphs too large for the largest atlas leave it without one.
  if (!made) {
    Check(!made.error().reason.empty(), "a font without an atlas gave no reason");
    return;
  }
  const std::shared_ptr<const engine::FontAtlas>& atlas = *made;
  Check(std::isfinite(atlas->ascent()) && std::isfinite(atlas->descent()), "font metrics that are not numbers");
  for (std::uint32_t a = engine::FontAtlas::kFirst; a <= engine::FontAtlas::kLast; ++a) {
    const engine::Glyph& g = atlas->Find(a);
    Check(std::isfinite(g.advance) && g.u0 >= 0.0f && g.u1 <= 1.0f && g.v0 >= 0.0f && g.v1 <= 1.0f,
          "a glyph outside its atlas");
    Check(std::isfinite(atlas->Kerning(a, 'V')), "a kerning that is not a number");
  }
}

}  // namespace snake::fuzz
