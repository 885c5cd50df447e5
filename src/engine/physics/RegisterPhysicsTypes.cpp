#include "engine/services/Services.h"

namespace engine {

// The component types and scene systems of engine/physics.
void RegisterPhysicsTypes() {}

}  // namespace engine
