#pragma once
// The component types of the snake player (PlayerController, ParentRB), into the run's registry.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterPlayerTypes(engine::ComponentRegistry& registry);

}  // namespace game
