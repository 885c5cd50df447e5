/*
 * Runs the four registration calls in turn, physics types first.
 */
#include "engine/services/Services.h"

namespace engine {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterFxTypes();
  RegisterUiTypes();
}

}  // namespace engine
