#pragma once
// Every engine component type and scene system, into the run's registry (the game adds its own).

namespace engine {

class ComponentRegistry;

void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace engine
