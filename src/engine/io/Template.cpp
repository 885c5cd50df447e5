/*
 * Puts template copies at the scene root, reporting file errors as authoring faults.
 */
#include "engine/io/Template.h"

#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/scene/AuthoringFault.h"

namespace snake::engine {

SceneObject& Instantiate(Scene& scene, const Template& source) {
  // An empty template may hold null content and types, which building would dereference.
  if (source.empty()) throw AuthoringFault("instantiating an empty template");
  try {
    return BuildTemplate(scene, source, nullptr);
  } catch (const SceneFileError& e) {
    throw AuthoringFault(e.what());
  }
}

}  // namespace snake::engine
