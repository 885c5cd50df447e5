// How far up the course can climb before single-precision floats show. Each completed level
// builds the next one its height plus 20 units higher, so the base keeps growing for as long as
// the player keeps winning. At a series of base heights this measures, in a small scene made like
// the game's (a platform and a snake body with a chain of spheres, the game's settings):
//
//   rest jitter     how much a body resting on the platform still moves, over two seconds
//   probe hits      how often every member of a resting chain finds the ground with its rays
//   steer error     how far a body steered up at the game's speed for a second misses its path
//   glide error     the same for a head moved by transform steps, as an airborne snake's is
//   render jitter   where a vertex lands on a 1920-pixel-high screen, float against double
//
// and the number of levels after which the base reaches that height (the game's fifteen level
// heights, repeating). Prints a markdown table.

#include <cmath>
#include <cstdio>
#include <vector>

#include "SnakeScene.h"
#include "common/Mat4.h"
#include "engine/loop/EngineStart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"

using namespace snake;

namespace {
using harness::kPlatformLayer;
using harness::kProbeDirections;
using harness::kSnakeLayer;
constexpr float kSpeed = 6.0f;        // the game's snake speed, units per second
constexpr float kProbeLength = 1.3f;  // the game's collisionDis
constexpr int kChain = 14;            // the game's bodySphereMax
constexpr float kGap = 20.0f;         // between a level's top and the next level's base
constexpr float kLevelHeights[] = {12, 16, 21, 24, 28, 29, 33, 37, 41, 44, 49, 52, 55, 59, 64};
constexpr int kSteadyFreeze = 8 | 16 | 32;  // freeze position Z, rotation X and Y, as a resting snake

struct Course {
  engine::Scene scene{harness::SnakeSceneSettings(), "precision", engine::services.time, engine::services.faults,
                      engine::services.types.systems()};
  engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
  engine::RigidBody* body = nullptr;
  std::vector<engine::Transform*> members;

  // A platform whose top is at `base` and a snake body resting on it, chain laid out along +X.
  explicit Course(float base) {
    engine::SceneObject& platform = scene.CreateObject("Platform");
    platform.SetLayer(kPlatformLayer);
    platform.transform().SetPosition({0, base - 0.5f, 0});
    platform.AddComponent<engine::BoxCollider>().size = {40, 1, 2};
    engine::SceneObject& snake = scene.CreateObject("Snake");
    snake.SetLayer(kSnakeLayer);
    snake.transform().SetPosition({-6, base + 0.5f, 0});
    body = &snake.AddComponent<engine::RigidBody>();
    body->constraints = kSteadyFreeze;
    for (int i = 0; i < kChain; ++i) {
      engine::SceneObject& member = scene.CreateObject("Member", &snake.transform());
      member.SetLayer(kSnakeLayer);
      member.transform().SetLocalPosition({0.5f * static_cast<float>(i), i == 0 ? 0.0f : -0.05f, 0});
      member.AddComponent<engine::SphereCollider>().radius = i == 0 ? 0.5f : 0.45f;
      members.push_back(&member.transform());
    }
  }

  void Tick() { scene.RunPhysicsTick(engine::Time::kFixedDeltaTime); }

  bool EveryMemberFindsGround() {
    for (engine::Transform* member : members) {
      bool found = false;
      for (const Vec3& direction : kProbeDirections) {
        if (world.Raycast(member->position(), direction, kProbeLength, engine::LayerMask{1u << kPlatformLayer})) {
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
    return true;
  }
};

struct Row {
  double base = 0;
  double levels = 0;
  double ulp = 0;
  double restJitterMm = 0;
  double probeHits = 0;
  double steerErrorPercent = 0;
  double glideErrorPercent = 0;
  double renderJitterPx = 0;
};

// Where (0, y + dy, 0) lands on the screen, in pixels from the centre, for a camera 18 units in
// front at height y + 5 (the game's follow offset), with float matrices and with doubles.
double RenderJitterPixels(float y) {
  Mat4 view = Mat4::View({0, y + 5.0f, -18.0f}, Quat::Identity());
  Mat4 projection = Mat4::Perspective(55.0f, 1080.0f / 1920.0f, 0.3f, 1000.0f);
  const Mat4 viewProjection = projection * view;
  double worst = 0.0;
  for (float dy : {0.013f, 1.37f, 2.71f, 4.4f}) {
    const Vec3 clip = viewProjection.TransformPoint({0.3f, y + dy, 0.0f});
    // Exact: eye-space height dy - 5 at depth 18, through the same field of view.
    const double exact = (static_cast<double>(dy) - 5.0) / 18.0 / std::tan(55.0 * 3.14159265358979 / 360.0);
    worst = std::max(worst, std::fabs(static_cast<double>(clip.y) - exact) * 960.0);
  }
  return worst;
}

Row Measure(double baseHeight) {
  const float base = static_cast<float>(baseHeight);
  Row row;
  row.base = baseHeight;
  row.ulp = static_cast<double>(std::nextafter(base, 2.0f * base + 1.0f) - base);
  double mean = 0;
  for (float h : kLevelHeights) mean += h + kGap;
  row.levels = baseHeight / (mean / 15.0);

  {  // Rest: settle for a second, then watch for two.
    Course course(base);
    for (int t = 0; t < 50; ++t) course.Tick();
    double lowest = 1e30;
    double highest = -1e30;
    int hits = 0;
    constexpr int kTicks = 100;
    for (int t = 0; t < kTicks; ++t) {
      course.Tick();
      const double y = course.body->transform().position().y;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
      if (course.EveryMemberFindsGround()) ++hits;
    }
    row.restJitterMm = (highest - lowest) * 1000.0;
    row.probeHits = 100.0 * hits / kTicks;
  }
  {  // Steer: a second straight up at the game's speed, with the velocity set every tick.
    Course course(base);
    for (int t = 0; t < 50; ++t) course.Tick();
    const Vec3 from = course.body->transform().position();
    for (int t = 0; t < 50; ++t) {
      course.body->SetVelocity({0, kSpeed, 0});
      course.Tick();
    }
    const Vec3 to = course.body->transform().position();
    row.steerErrorPercent = 100.0 * std::fabs(static_cast<double>(to.y - from.y) - kSpeed) / kSpeed;
  }
  {  // Glide: a head moved up by one tick's step fifty times.
    Course course(base);
    engine::Transform& head = *course.members.front();
    const float from = head.position().y;
    for (int t = 0; t < 50; ++t) head.Translate({0, kSpeed * engine::Time::kFixedDeltaTime, 0});
    row.glideErrorPercent = 100.0 * std::fabs(static_cast<double>(head.position().y - from) - kSpeed) / kSpeed;
  }
  row.renderJitterPx = RenderJitterPixels(base);
  return row;
}
}  // namespace

int main() {
  const engine::EngineRun engine(engine::EngineStart{});
  std::printf(
      "| base height | levels to get there | float step there | rest jitter | probe hits | steer error | glide error | "
      "render jitter |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (double base : {0.0, 1e3, 1e4, 3e4, 1e5, 3e5, 1e6, 2e6, 4e6, 1e7}) {
    const Row r = Measure(base);
    std::printf("| %.0f | %.0f | %.2g | %.2f mm | %.0f%% | %.2f%% | %.2f%% | %.2f px |\n", r.base, r.levels, r.ulp,
                r.restJitterMm, r.probeHits, r.steerErrorPercent, r.glideErrorPercent, r.renderJitterPx);
  }
  return 0;
}
