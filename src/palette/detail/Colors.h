#pragma once
// A fixed palette of named opaque colours, one public field per name, so a scene can hold the
// whole palette and anything authored against it can pick a colour by name. The rows live in
// ColorTable.inc; the fields appear here in the same order.

#include "common/Color.h"
#include "engine/scene/Component.h"

namespace snake::game {

class Colors : public engine::Component {
 public:
  // Gives every field its palette colour; authored scene values replace them after this.
  Colors();

#define ROW(name, r, g, b) ColorF name;
#include "palette/ColorTable.inc"
#undef ROW
};

}  // namespace snake::game
