/*
 * Holds one process-wide list of finder callbacks, created on first use, and answers a lookup with
 * the first non-null result, so a later finder is asked only about objects the earlier ones
 * declined.
 */
#include "engine/fx/MaterialTargets.h"

#include <vector>

namespace engine {
namespace {
std::vector<MaterialFinder>& Finders() {
  static std::vector<MaterialFinder> finders;
  return finders;
}
}  // namespace

void AddMaterialFinder(MaterialFinder finder) {
  Finders().push_back(std::move(finder));
}

Material* FindTargetMaterial(SceneObject& object) {
  for (const auto& finder : Finders()) {
    if (Material* m = finder(object)) return m;
  }
  return nullptr;
}

void ClearMaterialFinders() {
  Finders().clear();
}

}  // namespace engine
