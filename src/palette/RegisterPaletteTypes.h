#pragma once
// The component types of the named colour palette, into the run's registry.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterPaletteTypes(engine::ComponentRegistry& registry);

}  // namespace game
