// One physics tick plus the snake's ground probe (five rays per chain member, stopping at the
// first hit) for chains of 1 to 100 spheres, grounded and airborne, over 60 static boxes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "SnakeScene.h"
#include "engine/loop/RegisterEngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace {

using harness::kPlatformLayer;
using harness::kProbeDirections;
using harness::kSnakeLayer;
constexpr float kProbeLength = 0.6f;

enum class Mode { Grounded, Airborne, AirborneHeadMoving };

// A level of 60 platforms, 10 across and 6 up, and a snake body carrying a chain of spheres.
struct ProbeScene {
  engine::Scene scene{harness::SnakeSceneSettings(), "bench", engine::services.time, engine::services.types.systems()};
  engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
  engine::RigidBody* body = nullptr;
  std::vector<engine::Transform*> members;
  Vec3 start{};

  ProbeScene(int memberCount, Mode mode) {
    for (int i = 0; i < 60; ++i) {
      engine::SceneObject& platform = scene.CreateObject("Platform");
      platform.SetLayer(kPlatformLayer);
      platform.transform().SetPosition(
          {static_cast<float>(i % 10) * 6.0f - 27.0f, static_cast<float>(i / 10) * 4.0f, 0});
      platform.AddComponent<engine::BoxCollider>().size = {5, 0.5f, 2};
    }
    // Grounded: the head rests just above the top platform row; airborne: high above the level.
    start = mode == Mode::Grounded ? Vec3{-27, 20.59f, 0} : Vec3{-27, 60, 0};
    engine::SceneObject& snake = scene.CreateObject("Snake");
    snake.SetLayer(kSnakeLayer);
    snake.transform().SetPosition(start);
    body = &snake.AddComponent<engine::RigidBody>();
    body->constraints = 120;
    for (int i = 0; i < memberCount; ++i) {
      engine::SceneObject& member = scene.CreateObject("Member", &snake.transform());
      member.SetLayer(kSnakeLayer);
      member.transform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
      member.AddComponent<engine::SphereCollider>().radius = 0.35f;
      members.push_back(&member.transform());
    }
  }

  int Probe() {
    int rays = 0;
    for (engine::Transform* member : members) {
      const Vec3 origin = member->position();
      for (const Vec3& direction : kProbeDirections) {
        ++rays;
        if (world.Raycast(origin, direction, kProbeLength, engine::LayerMask{1u << kPlatformLayer})) return rays;
      }
    }
    return rays;
  }
};

void BM_TickAndProbe(benchmark::State& state, Mode mode) {
  static const bool registered = (engine::RegisterEngineTypes(engine::services.types), true);
  (void)registered;
  ProbeScene s(static_cast<int>(state.range(0)), mode);
  std::int64_t rays = 0;
  float step = 0.0f;
  for (auto _ : state) {
    // The game writes the body every tick; put it back so each tick starts alike.
    s.body->transform().SetPosition(s.start);
    s.body->SetVelocity({});
    if (mode == Mode::AirborneHeadMoving) {
      // The head flies inside the body, so its compound and centre of mass change every tick.
      step = step > 1.0f ? 0.0f : step + 0.1f;
      s.members.front()->SetLocalPosition({-step, 0.05f * step, 0});
    }
    s.scene.RunPhysicsTick(engine::Time::kFixedDeltaTime);
    rays += s.Probe();
  }
  state.counters["rays/tick"] = benchmark::Counter(static_cast<double>(rays) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_TickAndProbe, grounded, Mode::Grounded)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TickAndProbe, airborne, Mode::Airborne)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TickAndProbe, airborne_head_moving, Mode::AirborneHeadMoving)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
