#pragma once
// The camera's flight through every level transition, from the finished level's portal to the
// next level's start, replayed with the game's own follow step and transition timing: the camera
// must stay clear of every collider (with room for its near plane), and no solid may fill much of
// the view on the way. Every level is checked as the finished one, the last with the first after
// it (the wrap).

#include <string>
#include <vector>

#include "common/Result.h"

namespace snake::engine {
class Camera;
class Scene;
class Transform;
}  // namespace snake::engine

namespace snake::game {
class GameManager;
}

namespace snake::levelcheck {

// The largest share of the view that one solid may fill during a transition.
constexpr float kMostOfViewOneSolidMayFill = 0.25f;

struct TransitionFlight {
  std::string from;                            // the finished level's object name
  std::string to;                              // the next one's
  float clearance = 0.0f;                      // the least room between the camera and any collider, world units
  float clearanceNeeded = 0.0f;                // the room the near plane needs
  const engine::Transform* nearest = nullptr;  // the collider that came closest
  float mostFilled = 0.0f;                     // the largest share of the view one solid filled
  const engine::Transform* filler = nullptr;   // that solid
  float filledAt = 0.0f;                       // seconds after the transition began
};

// The smallest near plane the flight is checked with: it is sampled finer than the near plane
// reaches, so a smaller one would take the check for ever.
constexpr float kSmallestCheckedNearClip = 0.01f;

// Fails, saying why, when the camera's flight cannot be checked (a near plane at or below the
// smallest checked, a far plane not beyond it, a value that is not a number).
snake::Result<void> CheckFlightCamera(const engine::Camera& camera);
// The camera the transitions fly: the follow camera's; nullptr when the scene has none.
const engine::Camera* FlightCamera(engine::Scene& scene);

// One flight per level of the manager's list; the scene's levels are moved about (it is a scene
// built to be checked and thrown away). Empty when the scene has no follow camera, or one whose
// flight cannot be checked.
std::vector<TransitionFlight> FlyTransitions(engine::Scene& scene, game::GameManager& manager);
// "Level03 -> Level04: clearance 17.0 (0.35 needed), at most 4% of the view (Ground, 1.62 s)"
std::string Describe(const TransitionFlight& flight);

}  // namespace snake::levelcheck
