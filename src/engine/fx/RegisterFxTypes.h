#pragma once
// The component types of engine/fx, into the run's registry.

namespace engine {

class ComponentRegistry;

void RegisterFxTypes(ComponentRegistry& registry);

}  // namespace engine
