/*
 * Hands the one registry to each engine module's own registration function in turn, physics first,
 * so a new module joins by adding its call here.
 */
#include "engine/loop/RegisterEngineTypes.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/fx/RegisterFxTypes.h"
#include "engine/graphics/RegisterGraphicsTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace snake::engine {

void RegisterEngineTypes(ComponentRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterGraphicsTypes(registry);
  RegisterAudioTypes(registry);
  RegisterFxTypes(registry);
  RegisterUiTypes(registry);
}

}  // namespace snake::engine
