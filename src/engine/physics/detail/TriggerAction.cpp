/*
 * Resolves the target at the moment of firing, this object when none is set, and passes this
 * object's own path along to identify the caller.
 */
#include "engine/physics/detail/TriggerAction.h"

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace snake::engine {

void TriggerAction::Fire() {
  CallMethodByName(services.types, target ? *target : object(), method,
                   "a trigger action on '" + object().Path() + "'");
}

}  // namespace snake::engine
