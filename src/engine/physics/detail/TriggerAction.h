#pragma once
// Something to do when a rigid body enters the trigger collider on this object: calls `method` by
// name on every component of `target` (this object when none is set) that registered a method of
// that name with the scene-file registry, as a button's click does. A portal or a gate can carry
// its own sound this way, whatever the entering body does about the entry.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {

class SceneObject;

class TriggerAction : public Component {
 public:
  Ref<SceneObject> target;
  std::string method;

  // Calls the method now. Raises an AuthoringFault when no method is named or no component of
  // the target has it.
  void Fire();
};

}  // namespace snake::engine
