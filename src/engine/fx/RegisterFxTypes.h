#pragma once
// The component types of engine/fx, into the run's registry.

namespace snake::engine {

class ComponentRegistry;

void RegisterFxTypes(ComponentRegistry& registry);

}  // namespace snake::engine
