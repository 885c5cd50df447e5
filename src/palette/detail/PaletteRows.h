#pragma once
// The palette's rows as data: which field, under which name, holds which colour. The component
// fills itself from them and the scene-file registration lists them, so both follow the one
// table in ColorTable.inc, in field order.

#include <span>

#include "common/Color.h"
#include "palette/detail/Colors.h"

namespace snake::game {

struct PaletteRow {
  const char* name;  // UTF-8, exactly the field's identifier
  ColorF Colors::*member;
  Rgba8 rgb;  // opaque
};

// All rows, in field order.
std::span<const PaletteRow> PaletteRows();

}  // namespace snake::game
