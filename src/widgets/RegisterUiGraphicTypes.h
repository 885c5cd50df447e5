#pragma once
// The component types of the rounded-rectangle graphic, into the run's registry.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiGraphicTypes(engine::ComponentRegistry& registry);

}  // namespace game
