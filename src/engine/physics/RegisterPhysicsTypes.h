#pragma once
// The component types and the scene system of engine/physics, into the run's registry.

namespace snake::engine {

class ComponentRegistry;

void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace snake::engine
