/*
 * Registers the Colors component by looping over PaletteRows, so a colour added to the table
 * becomes a scene field without a change here.
 */
#include "palette/RegisterPaletteTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "palette/detail/Colors.h"
#include "palette/detail/PaletteRows.h"

namespace snake::game {

// The component types of src/palette.
void RegisterPaletteTypes(engine::ComponentRegistry& registry) {
  auto colors = registry.Register<Colors>("Colors");
  for (const PaletteRow& row : PaletteRows()) colors.Field(row.name, row.member);
}

}  // namespace snake::game
