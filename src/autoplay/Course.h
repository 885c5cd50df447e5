#pragma once
// What the built-in player knows of a level and of the snake: the level's solid boxes in the play
// plane, the portal it has to reach, and the rules of movement read from the snake's settings.
// All of it is read from the scene as authored and as it stands; nothing here changes the scene.

#include <string>
#include <vector>

#include "common/Result.h"
#include "common/Vec.h"
#include "engine/scene/SceneSettings.h"

namespace snake::engine {
class SceneObject;
}

namespace snake::game {
class PlayerController;
}

namespace snake::autoplay {

// This far from the route being flown, the plan no longer holds and the player lets go.
constexpr float kOffRoute = 1.2f;
// Longer than any path a route could want between two rests or without ground: budgets above it
// change nothing, so they are held to it and stay finite whatever the settings.
constexpr float kMaxPath = 1e6f;

// An axis-aligned box of the play plane, in world units.
struct Box {
  float xMin = 0.0f;
  float yMin = 0.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;

  bool Contains(Vec2 p) const { return p.x > xMin && p.x < xMax && p.y > yMin && p.y < yMax; }
  float Width() const { return xMax - xMin; }
};

// How the snake moves, from its settings.
struct Rules {
  float speed = 6.0f;         // world units per second while steering
  float headRadius = 0.5f;    // of the head's collider
  float probeLength = 1.3f;   // length of the ground probe rays
  float dropSpacing = 0.5f;   // head travel between two dropped spheres
  int chainLength = 14;       // largest chain, head included
  float heatSeconds = 3.5f;   // steering time from calm to the shaking
  float shakeSeconds = 1.2f;  // steering time the snake shakes before it bursts
  float coolingRate = 2.5f;   // how much faster it cools than it heats

  // Path the head may fly beyond the last point that had ground below it and still be carried:
  // the chain keeps that point's sphere until it is trimmed, with a margin for drop spacing.
  float Leash() const;
  // Fails when no route can be planned and followed with these rules, naming the setting that
  // rules it out, with its value ("with speed -6"). A route is followed by aiming the head at its
  // points each frame, so one physics tick of flight must stay within kOffRoute of it.
  snake::Result<void> Check() const;
};

struct Course {
  std::vector<Box> boxes;   // every solid collider the probe rays can hit
  std::vector<Box> gates;   // armed checkpoints: passing one cuts the chain back to the head
  Vec2 goal{};              // centre of the finish portal
  float goalRadius = 0.0f;  // its trigger's radius
  bool hasGoal = false;
  float baseY = 0.0f;  // the level object's height

  // Would a ground probe from a member at p hit something (rays of `length`: down, and tilted 30
  // degrees towards +X and -X; the ones tilted out of the plane reach less far down than the
  // straight one)?
  bool SupportAt(Vec2 p, float length) const;
  // SupportAt at each of the `samples` + 1 evenly spaced points from a to b (ends included), into
  // `out`; the same answers, found per box along the segment rather than per point and ray.
  void SupportAlong(Vec2 a, Vec2 b, float length, int samples, std::vector<char>& out) const;
  // Distance from p to the nearest box (0 inside one).
  float Clearance(Vec2 p) const;
  // Does the segment a-b keep at least `clearance` from every box?
  bool SegmentClear(Vec2 a, Vec2 b, float clearance) const;
  // The highest box top below p whose x range holds p.x, or nullptr.
  const Box* BoxBelow(Vec2 p) const;
  // Where the segment a-b first comes within `grow` of a gate (as a fraction of the way), or -1.
  float GateCrossing(Vec2 a, Vec2 b, float grow) const;
};

// Where the segment a-b first comes within `grow` of the box (as a fraction of the way), or -1.
float SegmentEntry(Vec2 a, Vec2 b, const Box& box, float grow);

// Reads the solid boxes and the portal of a level object: enabled, solid box colliders on
// `solidLayers` below it, and the portal of its "FinalPlatform" child.
Course ReadCourse(engine::SceneObject& level, engine::LayerMask solidLayers);
// The level's armed checkpoints: its "CheckPoint" children whose trigger is enabled.
std::vector<Box> ReadGates(engine::SceneObject& level);
// Reads the movement rules from the snake's settings and its head collider.
Rules ReadRules(const game::PlayerController& snake);

}  // namespace snake::autoplay
