// The physics library's own figure for what bench_physics times: the same worlds (read from the
// descriptions bench_physics --describe writes), the same snake body, the same settings and the
// same probe rays, built on Bullet alone with its public interface and nothing of the engine.
// Prints one CSV line per case, in bench_physics's form.
//
//   bench_bare_bullet [--child-tree N] [--members N,N,...] [--ticks N] [--mode grounded|airborne]
//                     [--rays world|broadphase] WORLD.json...
//
// --rays picks how a probe ray is cast: world (the default) is Bullet's own btCollisionWorld::rayTest
// with a closest-hit callback filtered by layer; broadphase walks Bullet's broadphase with a callback
// of our own (btBroadphaseInterface::rayTest) and tests the few candidates it passes, a box or a
// sphere, analytically, the fastest way we know to ask Bullet alone. The two give the same answers.
// The broadphase style prints its lines as program "bare-broadphase".
//
// --child-tree N gives compounds of N children or more Bullet's child tree (0: never), in place
// of the rule the world file carries (the engine's); --members times other chain lengths; --ticks
// N runs each case N ticks untimed (for counting instructions under callgrind).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbeWorld.h"
#include "TickTimer.h"

using namespace snake;

namespace {

constexpr float kTick = 0.02f;
const btVector3 kGravity(0.0f, -9.81f, 0.0f);

btVector3 V(const std::array<float, 3>& a) {
  return {a[0], a[1], a[2]};
}

enum class RayStyle { World, Broadphase };

// The nearest hit of one ray among the objects Bullet's broadphase finds along it, each tested
// exactly: a box by its slabs in its own frame, a sphere by its equation. Objects off the mask
// (the snake's own body among them) are passed over by their broadphase group.
class NearestOnRay : public btBroadphaseRayCallback {
 public:
  NearestOnRay(const btVector3& from, const btVector3& to, int mask) : from_(from), to_(to), mask_(mask) {
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = 1.0f;  // the broadphase measures along to - from
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & mask_)) return true;
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    btScalar t = 0.0f;
    bool hit = false;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      hit = SlabHit(pose.invXform(from_), pose.getBasis().transpose() * (to_ - from_), half, t);
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      hit = SphereHit(from_ - pose.getOrigin(), to_ - from_, static_cast<const btSphereShape&>(shape).getRadius(), t);
    }
    if (hit && t < m_lambda_max) m_lambda_max = t;  // nearer candidates only, from here on
    found_ = found_ || hit;
    return true;
  }

  bool found() const { return found_; }

 private:
  static bool SlabHit(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t) {
    btScalar enter = 0.0f;
    btScalar exit = 1.0f;
    for (int i = 0; i < 3; ++i) {
      if (d[i] == btScalar(0)) {
        if (btFabs(o[i]) > half[i]) return false;
        continue;
      }
      const btScalar inverse = btScalar(1) / d[i];
      btScalar near = (-half[i] - o[i]) * inverse;
      btScalar far = (half[i] - o[i]) * inverse;
      if (near > far) std::swap(near, far);
      enter = std::max(enter, near);
      exit = std::min(exit, far);
      if (enter > exit) return false;
    }
    t = enter;
    return true;
  }
  static bool SphereHit(const btVector3& m, const btVector3& d, btScalar radius, btScalar& t) {
    const btScalar a = d.length2();
    const btScalar b = m.dot(d);
    const btScalar c = m.length2() - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    const btScalar discriminant = b * b - a * c;
    if (discriminant < 0.0f) return false;
    t = std::max(btScalar(0), (-b - btSqrt(discriminant)) / a);
    return t <= 1.0f;
  }

  btVector3 from_;
  btVector3 to_;
  int mask_;
  bool found_ = false;
};

// The engine's drag: each tick multiplies the velocity by 1 / (1 + drag * tick).
float Damping(float drag, float dt) {
  if (!(drag > 0.0f)) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Pairs by the layer matrix; two static objects never pair.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const probe::World& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (first->isStaticObject() && second->isStaticObject()) return false;
    return (world_.collides[static_cast<std::size_t>(first->getUserIndex())] >> second->getUserIndex()) & 1u;
  }

 private:
  const probe::World& world_;
};

class BareProbe {
 public:
  BareProbe(const probe::World& w, int memberCount, probe::Mode mode, int childTreeFrom, RayStyle rays)
      : w_(w), rayStyle_(rays), filter_(w) {
    world_.setGravity(kGravity);
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    for (const probe::StaticCollider& c : w.colliders) {
      std::unique_ptr<btCollisionShape> shape;
      if (c.sphere) shape = std::make_unique<btSphereShape>(c.radius);
      else shape = std::make_unique<btBoxShape>(V(c.halfExtents));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      object->setUserIndex(c.layer);
      object->setWorldTransform(
          btTransform(btQuaternion(c.rotation[0], c.rotation[1], c.rotation[2], c.rotation[3]), V(c.position)));
      object->forceActivationState(ISLAND_SLEEPING);
      // Groups and masks by layer: the rays filter with them (pairs go through the filter above).
      world_.addCollisionObject(object.get(), 1 << c.layer,
                                static_cast<int>(w.collides[static_cast<std::size_t>(c.layer)]));
      shapes_.push_back(std::move(shape));
      statics_.push_back(std::move(object));
    }

    // The snake: one compound of spheres, masses by volume, the body at the principal axes.
    compound_ = std::make_unique<btCompoundShape>(childTreeFrom > 0 && memberCount >= childTreeFrom, memberCount);
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    for (int i = 0; i < memberCount; ++i) {
      const float r = probe::MemberRadius(w, i);
      shapes_.push_back(std::make_unique<btSphereShape>(r));
      compound_->addChildShape(btTransform(btQuaternion::getIdentity(), V(probe::MemberOffset(w, i))),
                               shapes_.back().get());
      masses.push_back(4.0f / 3.0f * SIMD_PI * r * r * r);
      totalVolume += masses.back();
    }
    for (btScalar& m : masses) m = w.mass * m / totalVolume;
    btVector3 inertia;
    compound_->calculatePrincipalAxisTransform(masses.data(), principal_, inertia);
    const btTransform toPrincipal = principal_.inverse();
    for (int i = 0; i < memberCount; ++i) {
      compound_->updateChildTransform(i, toPrincipal * compound_->getChildTransform(i), i + 1 == memberCount);
    }
    start_ = btTransform(btQuaternion::getIdentity(), V(mode == probe::Mode::Grounded ? w.grounded : w.airborne)) *
             principal_;
    body_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(w.mass, nullptr, compound_.get(), inertia));
    body_->setCenterOfMassTransform(start_);
    auto freeAxis = [&w](int flag) { return (w.constraints & flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(freeAxis(2), freeAxis(4), freeAxis(8)));
    body_->setAngularFactor(btVector3(freeAxis(16), freeAxis(32), freeAxis(64)));
    body_->setDamping(0.0f, Damping(w.angularDrag, kTick));
    body_->setFlags(0);  // no gyroscopic terms, as the engine's bodies
    body_->setUserIndex(w.snakeLayer);
    body_->forceActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(body_.get(), 1 << w.snakeLayer,
                        static_cast<int>(w.collides[static_cast<std::size_t>(w.snakeLayer)]));
    for (const auto& d : w.probeDirections) directions_.push_back(V(d) * w.probeLength);
  }

  ~BareProbe() {
    world_.removeRigidBody(body_.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }
  BareProbe(const BareProbe&) = delete;
  BareProbe& operator=(const BareProbe&) = delete;

  // Not inlined, so that callgrind --toggle-collect='*Probe::Tick*' counts these ticks alone, not
  // the warm-up's (Step).
  [[gnu::noinline]] void Tick() { Step(); }
  void Step() {
    body_->setCenterOfMassTransform(start_);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    world_.stepSimulation(kTick, 0, kTick);
    rays_ += Probe();
    ++ticks_;
  }
  double RaysPerTick() const { return ticks_ ? static_cast<double>(rays_) / static_cast<double>(ticks_) : 0.0; }

 private:
  int Probe() {
    const btTransform& pose = body_->getWorldTransform();
    int rays = 0;
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
      const btVector3 from = pose * compound_->getChildTransform(i).getOrigin();
      for (const btVector3& reach : directions_) {
        ++rays;
        if (rayStyle_ == RayStyle::Broadphase) {
          NearestOnRay hit(from, from + reach, static_cast<int>(w_.probeMask));
          broadphase_.rayTest(from, from + reach, hit);
          if (hit.found()) return rays;
          continue;
        }
        btCollisionWorld::ClosestRayResultCallback hit(from, from + reach);
        hit.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        hit.m_collisionFilterMask = static_cast<int>(w_.probeMask);
        world_.rayTest(from, from + reach, hit);
        if (hit.hasHit()) return rays;
      }
    }
    return rays;
  }

  const probe::World& w_;
  RayStyle rayStyle_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  LayerFilter filter_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  btTransform principal_ = btTransform::getIdentity();
  btTransform start_ = btTransform::getIdentity();
  std::vector<btVector3> directions_;
  long rays_ = 0;
  long ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int childTree = -1;
  long ticks = 0;
  std::string onlyMode;
  RayStyle rays = RayStyle::World;
  std::vector<int> counts(std::begin(probe::kMemberCounts), std::end(probe::kMemberCounts));
  std::vector<std::string> files;
  bool usage = false;
  for (int i = 1; i < argc && !usage; ++i) {
    const std::string arg = argv[i];
    if (arg == "--child-tree" && i + 1 < argc) childTree = std::atoi(argv[++i]);
    else if (arg == "--mode" && i + 1 < argc) onlyMode = argv[++i];
    else if (arg == "--ticks" && i + 1 < argc) ticks = std::atol(argv[++i]);
    else if (arg == "--rays" && i + 1 < argc &&
             (std::string(argv[i + 1]) == "world" || std::string(argv[i + 1]) == "broadphase"))
      rays = std::string(argv[++i]) == "world" ? RayStyle::World : RayStyle::Broadphase;
    else if (arg == "--members" && i + 1 < argc) usage = !probe::ParseCounts(argv[++i], counts);
    else if (!arg.empty() && arg[0] != '-') files.push_back(arg);
    else usage = true;
  }
  if (usage || files.empty()) {
    std::fprintf(stderr,
                 "usage: bench_bare_bullet [--child-tree N] [--members N,N,...] [--ticks N] [--mode grounded|airborne] "
                 "[--rays world|broadphase] WORLD.json...\n");
    return 2;
  }
  try {
    probe::PrintCaseHeader();
    for (const std::string& file : files) {
      const probe::World w = probe::ReadWorldFile(file);
      for (probe::Mode mode : probe::kModes) {
        if (!onlyMode.empty() && onlyMode != probe::ModeName(mode)) continue;
        for (int members : counts) {
          BareProbe bench(w, members, mode, childTree >= 0 ? childTree : w.childTreeFrom, rays);
          const double ns = probe::TimeTicks([&bench] { bench.Step(); }, [&bench] { bench.Tick(); }, ticks);
          probe::PrintCase(rays == RayStyle::World ? "bare" : "bare-broadphase", w.name.c_str(), probe::ModeName(mode),
                           members, ns, bench.RaysPerTick());
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_bare_bullet: %s\n", e.what());
    return 1;
  }
  return 0;
}
