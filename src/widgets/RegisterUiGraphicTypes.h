#pragma once
// The component types of the rounded-rectangle graphic, into the run's registry.

namespace snake::engine {
class ComponentRegistry;
}

namespace snake::game {

void RegisterUiGraphicTypes(engine::ComponentRegistry& registry);

}  // namespace snake::game
