#include "palette/detail/Colors.h"

#include "palette/detail/PaletteRows.h"

namespace snake::game {

// A loop over the table rather than one statement per field: the same result in field order,
// and a source the compiler gets through in a moment.
Colors::Colors() {
  for (const PaletteRow& row : PaletteRows()) this->*row.member = ColorF::FromRgba8(row.rgb);
}

}  // namespace snake::game
