#pragma once
// The component types of engine/audio, into the run's registry.

namespace snake::engine {

class ComponentRegistry;

void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace snake::engine
