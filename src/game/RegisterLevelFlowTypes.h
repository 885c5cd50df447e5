#pragma once
// The component types of the level flow (GameManager and what it drives), into the run's registry.

namespace snake::engine {
class ComponentRegistry;
}

namespace snake::game {

void RegisterLevelFlowTypes(engine::ComponentRegistry& registry);

}  // namespace snake::game
