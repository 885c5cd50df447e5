#pragma once
// The component types of the named colour palette, into the run's registry.

namespace snake::engine {
class ComponentRegistry;
}

namespace snake::game {

void RegisterPaletteTypes(engine::ComponentRegistry& registry);

}  // namespace snake::game
