#pragma once
// A physics bench world in plain numbers: the static colliders with their layers, the layer
// matrix, and the snake (one body carrying a chain of member spheres) with its ground probe. The
// engine's bench builds its worlds in the engine and writes them out in this form; the bare Bullet
// program reads them back, so both build the same world from the same numbers.
//
// Nothing here depends on the engine or on Bullet.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace snake::probe {

enum class Mode { Grounded, Airborne };
const char* ModeName(Mode mode);

struct StaticCollider {
  bool sphere = false;
  std::array<float, 3> position{};            // world centre
  std::array<float, 4> rotation{0, 0, 0, 1};  // world rotation, x y z w
  std::array<float, 3> halfExtents{};         // box, world units
  float radius = 0.0f;                        // sphere, world units
  int layer = 0;
  bool trigger = false;
};

struct World {
  std::string name;
  std::vector<StaticCollider> colliders;
  std::array<std::uint32_t, 32> collides{};  // per layer, the layers it meets

  // The snake: a body object at `grounded` or `airborne` (the chain's first member sits there),
  // members laid along +x every `spacing`, `rowLength` to a row, rows stacked `rowHeight` apart.
  std::array<float, 3> grounded{};
  std::array<float, 3> airborne{};
  float spacing = 0.5f;
  int rowLength = 1000;
  float rowHeight = 0.9f;
  float headRadius = 0.5f;
  float memberRadius = 0.45f;
  int snakeLayer = 0;
  float mass = 1.0f;
  float angularDrag = 0.05f;
  int constraints = 0;  // the engine's RigidBody flags: freeze position x 2, y 4, z 8, rotation x 16, y 32, z 64
  // Compounds of at least this many children get Bullet's own tree of their children (0: never).
  int childTreeFrom = 0;

  // The probe: from each member's centre, the rays in order, stopping at the first hit.
  std::vector<std::array<float, 3>> probeDirections;
  float probeLength = 1.0f;
  std::uint32_t probeMask = 0;
};

// Where member i sits in the body's frame.
std::array<float, 3> MemberOffset(const World& world, int member);
float MemberRadius(const World& world, int member);

std::string WriteWorld(const World& world);
// Raises std::runtime_error with the reason for text that is not a world.
World ReadWorld(const std::string& text);
World ReadWorldFile(const std::string& path);

// The cases both programs time, in this order.
inline constexpr int kMemberCounts[] = {1, 14, 40, 100};
// "1,14,40": chain lengths of 1 to 10000; false for anything else.
bool ParseCounts(const std::string& text, std::vector<int>& counts);
inline constexpr Mode kModes[] = {Mode::Grounded, Mode::Airborne};

}  // namespace snake::probe
