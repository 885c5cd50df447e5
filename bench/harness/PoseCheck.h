#pragma once
// Whether every object of a scene still has a finite world pose.

#include <string>

namespace snake::engine {
class Scene;
}

namespace snake::harness {

// The path of the first object whose world position or rotation is not finite; empty when all are.
std::string FirstNonFinitePose(const engine::Scene& scene);

}  // namespace snake::harness
