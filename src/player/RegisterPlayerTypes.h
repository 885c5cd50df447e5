#pragma once
// The component types of the snake player (PlayerController, ParentRB), into the run's registry.

namespace snake::engine {
class ComponentRegistry;
}

namespace snake::game {

void RegisterPlayerTypes(engine::ComponentRegistry& registry);

}  // namespace snake::game
