/*
 * Searches a scene's transform tree with an explicit stack and stops at the first pose holding a
 * NaN or an infinity.
 */
#include "PoseCheck.h"

#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"

using namespace snake;

namespace snake::harness {
namespace {
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

std::string FirstNonFinitePose(const engine::Scene& scene) {
  std::vector<const engine::Transform*> open(scene.roots().begin(), scene.roots().end());
  while (!open.empty()) {
    const engine::Transform* t = open.back();
    open.pop_back();
    // A parent is tested before its children are pushed, so the path names the parent rather than
    // a child that inherited the bad pose.
    if (!Finite(t->position()) || !Finite(t->rotation())) return t->object().Path();
    open.insert(open.end(), t->children().begin(), t->children().end());
  }
  return {};
}

}  // namespace snake::harness
