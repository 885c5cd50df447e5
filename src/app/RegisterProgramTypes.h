#pragma once
// Every type a scene file of the program may name: the engine's and the game's, into a registry
// (the run's is `services.types`). Registering again starts each type afresh.

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterProgramTypes(engine::ComponentRegistry& registry);

}  // namespace app
