// The engine's physics tick plus the snake's ground probe (five rays per chain member, stopping at
// the first hit), for chains of 1 to 100 members, grounded and airborne, in two worlds: 60 static
// boxes in rows, and the game's first level as its file builds it. The body is put back where it
// started before every tick, so each tick is alike. Prints one CSV line per case.
//
//   bench_physics [--world bench|level1] [--members N,N,...] [--ticks N] [--mode grounded|airborne] [--describe DIR]
//
// --ticks N runs each case N ticks untimed (for counting instructions under callgrind).
// --describe writes the worlds as built (DIR/bench.json, DIR/level1.json) for bench_bare_bullet,
// which builds the same worlds on Bullet alone.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProbeWorld.h"
#include "TickTimer.h"
#include "engine/io/Content.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/EngineStart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"
#include "player/PlayerController.h"

using namespace snake;

namespace {

// The game's own numbers: the body's constraints while steering (no z, no turning), the probe's
// length (collisionDis), the drop spacing (minSphereDis) and the head's and body spheres' radii.
constexpr int kSteeringConstraints = 120;
constexpr float kProbeLength = 1.3f;
constexpr float kSpacing = 0.5f;
constexpr float kHeadRadius = 0.5f;
constexpr float kMemberRadius = 0.45f;

Vec3 V(const std::array<float, 3>& a) {
  return {a[0], a[1], a[2]};
}
std::array<float, 3> A(Vec3 v) {
  return {v.x, v.y, v.z};
}

engine::SceneSettings GameSettings(engine::Content& content) {
  return engine::LoadSceneDescription(content, "scenes/game.json", false).settings;
}

int Layer(const engine::SceneSettings& settings, const char* name) {
  const int layer = settings.LayerByName(name);
  if (layer < 0) throw std::runtime_error(std::string("the game scene has no layer ") + name);
  return layer;
}

// The snake's and the probe's part of a world description, the same in every world.
void DescribeSnake(const engine::SceneSettings& settings, probe::World& w) {
  w.collides = settings.collides;
  w.spacing = kSpacing;
  w.headRadius = kHeadRadius;
  w.memberRadius = kMemberRadius;
  w.snakeLayer = Layer(settings, "Snake");
  w.constraints = kSteeringConstraints;
  w.childTreeFrom = engine::PhysicsWorld::kCompoundTreeFrom;
  w.mass = 1.0f;
  w.angularDrag = 0.05f;
  for (const Vec3& d : game::PlayerController::kProbeDirections) w.probeDirections.push_back(A(d));
  w.probeLength = kProbeLength;
  w.probeMask = 1u << Layer(settings, "Platform");
}

// The static colliders of the scene, as the physics world sees them.
void DescribeStatics(engine::Transform& t, probe::World& w) {
  for (const auto& component : t.object().components()) {
    auto* collider = dynamic_cast<engine::Collider*>(component.get());
    if (!collider || !collider->IsActiveAndEnabled() || collider->attachedRigidbody()) continue;
    const Vec3 scale = t.lossyScale();
    const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    probe::StaticCollider c;
    c.position = A(t.TransformPoint(collider->center));
    const Quat q = t.rotation();
    c.rotation = {q.x, q.y, q.z, q.w};
    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
      const Vec3 size = box->size;
      c.halfExtents = {size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f};
    } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
      c.sphere = true;
      c.radius = sphere->radius * std::max({s.x, s.y, s.z});
    }
    c.layer = t.object().layer();
    c.trigger = collider->isTrigger;
    w.colliders.push_back(c);
  }
  for (engine::Transform* child : t.children()) DescribeStatics(*child, w);
}

// A world's static part, built in the scene; returns its description.
using WorldBuilder = std::function<probe::World(engine::Scene&, engine::Content&)>;

probe::World BuildBenchWorld(engine::Scene& scene, engine::Content&) {
  const int platform = Layer(scene.settings(), "Platform");
  for (int i = 0; i < 60; ++i) {
    engine::SceneObject& object = scene.CreateObject("Platform");
    object.SetLayer(platform);
    object.transform().SetPosition({static_cast<float>(i % 10) * 6.0f - 27.0f, static_cast<float>(i / 10) * 4.0f, 0});
    object.AddComponent<engine::BoxCollider>().size = {5, 0.5f, 2};
  }
  probe::World w;
  w.name = "bench";
  // Grounded: the chain lies along the top row (top face at y 20.25); airborne: high above it.
  w.grounded = {-27.0f, 20.25f + kMemberRadius - 0.01f, 0.0f};
  w.airborne = {-27.0f, 60.0f, 0.0f};
  w.rowLength = 1000;
  return w;
}

probe::World BuildLevelOne(engine::Scene& scene, engine::Content& content) {
  const engine::Template level = content.LoadTemplate("levels/level01.json", scene.settings(), engine::services.types);
  engine::SceneObject& root = engine::BuildTemplate(scene, level, nullptr);
  root.SetActive(true);
  // As the game sets a level up: its portal and checkpoints switched on.
  std::function<void(engine::Transform&)> enable = [&](engine::Transform& t) {
    for (const auto& c : t.object().components()) {
      if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(true);
    }
    for (engine::Transform* child : t.children()) enable(*child);
  };
  enable(root.transform());
  probe::World w;
  w.name = "level1";
  // Grounded: rows of 20 on the ground (top face at y 0) between the walls; airborne: above the level.
  w.grounded = {-4.75f, kMemberRadius - 0.01f, 0.0f};
  w.airborne = {-4.75f, 40.0f, 0.0f};
  w.rowLength = 20;
  return w;
}

struct NamedWorld {
  const char* name;
  WorldBuilder build;
};
const NamedWorld kWorlds[] = {{"bench", BuildBenchWorld}, {"level1", BuildLevelOne}};

class EngineProbe {
 public:
  EngineProbe(const NamedWorld& world, engine::Content& content, int memberCount, probe::Mode mode)
      : scene_(GameSettings(content), "bench", engine::services.time, engine::services.faults,
               engine::services.types.systems()) {
    description_ = world.build(scene_, content);
    for (engine::Transform* root : scene_.roots()) DescribeStatics(*root, description_);
    DescribeSnake(scene_.settings(), description_);
    const probe::World& w = description_;
    start_ = V(mode == probe::Mode::Grounded ? w.grounded : w.airborne);
    engine::SceneObject& snake = scene_.CreateObject("Snake");
    snake.SetLayer(w.snakeLayer);
    snake.transform().SetPosition(start_);
    body_ = &snake.AddComponent<engine::RigidBody>();
    body_->constraints = w.constraints;
    body_->mass = w.mass;
    body_->angularDrag = w.angularDrag;
    for (int i = 0; i < memberCount; ++i) {
      engine::SceneObject& member = scene_.CreateObject("Member", &snake.transform());
      member.SetLayer(w.snakeLayer);
      member.transform().SetLocalPosition(V(probe::MemberOffset(w, i)));
      member.AddComponent<engine::SphereCollider>().radius = probe::MemberRadius(w, i);
      members_.push_back(&member.transform());
    }
    for (const auto& d : w.probeDirections) directions_.push_back(V(d));
  }

  const probe::World& description() const { return description_; }

  // Not inlined, so that callgrind --toggle-collect='*Probe::Tick*' counts these ticks alone, not
  // the warm-up's (Step).
  [[gnu::noinline]] void Tick() { Step(); }
  void Step() {
    // The game writes the body every tick; putting it back keeps every tick alike.
    body_->transform().SetPosition(start_);
    body_->SetVelocity({});
    scene_.RunPhysicsTick(engine::Time::kFixedDeltaTime);
    rays_ += Probe();
    ++ticks_;
  }
  double RaysPerTick() const { return ticks_ ? static_cast<double>(rays_) / static_cast<double>(ticks_) : 0.0; }

 private:
  int Probe() {
    const engine::LayerMask mask{description_.probeMask};
    int rays = 0;
    for (engine::Transform* member : members_) {
      const Vec3 origin = member->position();
      for (const Vec3& direction : directions_) {
        ++rays;
        if (world_.Raycast(origin, direction, description_.probeLength, mask)) return rays;
      }
    }
    return rays;
  }

  engine::Scene scene_;
  engine::PhysicsWorld& world_ = scene_.System<engine::PhysicsWorld>();
  probe::World description_;
  engine::RigidBody* body_ = nullptr;
  std::vector<engine::Transform*> members_;
  std::vector<Vec3> directions_;
  Vec3 start_{};
  long rays_ = 0;
  long ticks_ = 0;
};

int Usage() {
  std::fprintf(stderr,
               "usage: bench_physics [--world bench|level1] [--members N,N,...] [--ticks N] [--mode grounded|airborne] "
               "[--describe DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string only;
  std::string describe;
  long ticks = 0;
  std::string onlyMode;
  std::vector<int> counts(std::begin(probe::kMemberCounts), std::end(probe::kMemberCounts));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--world" && i + 1 < argc) only = argv[++i];
    else if (arg == "--members" && i + 1 < argc && probe::ParseCounts(argv[i + 1], counts)) ++i;
    else if (arg == "--mode" && i + 1 < argc) onlyMode = argv[++i];
    else if (arg == "--ticks" && i + 1 < argc) ticks = std::atol(argv[++i]);
    else if (arg == "--describe" && i + 1 < argc) describe = argv[++i];
    else return Usage();
  }
  // Materials named in the level come through the services' content.
  engine::EngineStart start;
  start.content = {SNAKE_CONTENT_DIR};
  const engine::EngineRun engine(start);
  engine::Content& content = engine::services.content;
  try {
    if (!describe.empty()) {
      for (const NamedWorld& world : kWorlds) {
        const std::string file = describe + "/" + world.name + ".json";
        std::ofstream out(file);
        out << probe::WriteWorld(EngineProbe(world, content, 0, probe::Mode::Grounded).description());
        if (!out) {
          std::fprintf(stderr, "bench_physics: cannot write %s\n", file.c_str());
          return 1;
        }
      }
      return 0;
    }
    probe::PrintCaseHeader();
    for (const NamedWorld& world : kWorlds) {
      if (!only.empty() && only != world.name) continue;
      for (probe::Mode mode : probe::kModes) {
        if (!onlyMode.empty() && onlyMode != probe::ModeName(mode)) continue;
        for (int members : counts) {
          EngineProbe bench(world, content, members, mode);
          const double ns = probe::TimeTicks([&bench] { bench.Step(); }, [&bench] { bench.Tick(); }, ticks);
          probe::PrintCase("engine", world.name, probe::ModeName(mode), members, ns, bench.RaysPerTick());
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_physics: %s\n", e.what());
    return 1;
  }
  return 0;
}
