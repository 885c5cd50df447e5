#pragma once
// The component types and the scene system of engine/ui, into the run's registry.

namespace snake::engine {

class ComponentRegistry;

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace snake::engine
