#pragma once
// Every engine component type and scene system, into the run's registry (the game adds its own).

namespace snake::engine {

class ComponentRegistry;

void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace snake::engine
