#include "engine/io/ComponentRegistry.h"
#include "game/GameTypes.h"
#include "palette/Colors.h"
#include "palette/PaletteRows.h"

namespace game {

// The component types of src/palette.
void RegisterPaletteTypes() {
  auto colors = engine::ComponentRegistry::Global().Register<Colors>("Colors");
  for (const PaletteRow& row : PaletteRows()) colors.Field(row.name, row.member);
}

}  // namespace game
