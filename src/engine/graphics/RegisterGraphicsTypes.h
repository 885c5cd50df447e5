#pragma once
// The component types of engine/graphics (camera, light, mesh and sky renderers), into the run's registry.

namespace snake::engine {

class ComponentRegistry;

void RegisterGraphicsTypes(ComponentRegistry& registry);

}  // namespace snake::engine
