#include "palette/detail/PaletteRows.h"

namespace snake::game {

namespace {

// Constant-initialised, so it is complete before any code runs.
constexpr PaletteRow kRows[] = {
#define ROW(name, r, g, b) {#name, &Colors::name, Rgba8{r, g, b, 255}},
#include "palette/ColorTable.inc"
#undef ROW
};

}  // namespace

std::span<const PaletteRow> PaletteRows() {
  return kRows;
}

}  // namespace snake::game
