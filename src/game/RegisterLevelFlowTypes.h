#pragma once
// The component types of the level flow (GameManager and what it drives), into the run's registry.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterLevelFlowTypes(engine::ComponentRegistry& registry);

}  // namespace game
