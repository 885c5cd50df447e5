#pragma once
// The inside of PhysicsWorld, shared by its .cpp files and by nothing else.
//
// Every collider and body the world has seen keeps a record in a slot that never moves, so the
// order of everything we hand to Bullet is the order the components were created in: two
// identical runs build identical worlds. Bullet objects carry their slot in their user index.
//
// A body is one Bullet rigid body with a compound shape holding its solid colliders. Static
// colliders and trigger colliders (static or carried by a body) are collision objects of their
// own: Bullet answers contacts per object, and a trigger must never push, even when a body
// carries it. Those live in Bullet's broadphase only, not in its list of objects: every tick Bullet
// walks that list several times (kinematic state, islands, bounds) whatever is asleep, and a
// collider of our own never needs any of it, so a level played long ago costs the step nothing.
// Ray casts find them in a grid of our own (RayGrid).
//
// Nothing is polled: the components report changes as they are made, and each sync takes up the
// queued colliders only, in slot order.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/RayGrid.h"
#include "engine/scene/SceneSettings.h"
#include "engine/scene/Transform.h"

namespace snake::engine {

class Scene;
class SceneObject;

// What a Bullet collision object stands for (its user index 2; the slot is user index 1).
enum class WorldObjectKind : int { Body = 1, Collider = 2 };

struct ColliderRecord {
  Collider* component = nullptr;       // nullptr once the component is gone
  SceneObject* sceneObject = nullptr;  // the component's, asked for without touching the component
  PhysicsWorld::Impl* world = nullptr;
  int slot = -1;

  // Placement, as last brought up to date.
  bool inWorld = false;
  int body = -1;  // slot of the carrying body, -1 when static
  bool trigger = false;
  int layer = 0;
  ColliderShape shape;
  Vec3 center{};

  // The shape as built, in world units.
  Vec3 scale{1.0f, 1.0f, 1.0f};  // world scale it was built with
  Vec3 halfExtents{};
  float radius = 0.0f;
  std::unique_ptr<btCollisionShape> btShape;

  // A static or trigger collider's own collision object, and the rotation of its pose as ray
  // tests read it (worked out once per pose, not per ray).
  std::unique_ptr<btCollisionObject> object;
  bool objectAdded = false;
  Quat poseRotation{};

  // Pose last seen: the shape's world pose for an object of its own; for a child of a body's
  // compound, the pose relative to the body's object.
  Vec3 position{};
  Quat rotation{};

  // Waiting for the next sync: where it belongs (in the world, which body, which layer), its
  // fields (taken up before a tick), its pose.
  bool membershipQueued = false;
  bool fieldsChanged = false;
  bool poseQueued = false;
  std::uint64_t rayVisit = 0;  // the ray cast that last tested it

  bool InCompound() const { return inWorld && !trigger && body >= 0; }
};

struct BodyRecord {
  RigidBody* component = nullptr;
  int slot = -1;
  bool wanted = false;  // active and enabled
  bool added = false;   // in the Bullet world
  bool dirty = true;    // compound, mass properties or kind need rebuilding
  bool kinematic = false;
  float mass = 1.0f;  // as built
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // The centre-of-mass frame (principal axes) in the object's frame. Bullet's body sits there;
  // the object's transform stays at the object's origin.
  btTransform principal = btTransform::getIdentity();
  btTransform toObject = btTransform::getIdentity();  // principal's inverse
  std::vector<int> children;  // collider slots, in compound order (slot order), kept as they attach
  std::uint32_t layers = 0;   // the children's layers
  Vec3 objectPosition{};      // object pose last seen or written
  Quat objectRotation{};
  bool poseInvalid = false;  // code wrote a pose that is not finite
  bool held = false;         // refused this tick
  btTransform beforeTick = btTransform::getIdentity();
  // Bullet's damping for the drags it was worked out from (NaN: not yet).
  float dampingDrag = std::numeric_limits<float>::quiet_NaN();
  float dampingAngularDrag = std::numeric_limits<float>::quiet_NaN();
  float dampingTick = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
};

// A body overlapping a trigger collider (slots).
struct TriggerPair {
  int body = -1;
  int collider = -1;
  auto operator<=>(const TriggerPair&) const = default;
};

class PhysicsWorld::Impl {
 public:
  explicit Impl(Scene& owner);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);

  // Brings Bullet up to date with the changes queued since the last sync. Before a tick it also
  // takes up changed collider fields and reads the bodies' authored fields.
  void Sync(bool beforeTick);
  // The components' reports (a slot of -1, a component no world knows, is ignored).
  void QueueMembership(int slot);
  void NoteMoved(int slot);
  void NoteFieldsChanged(int slot);
  void Tick(float dt);
  void DeliverTriggerEntries();
  bool Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask, RayHit* hit);
  // Fills rayNeighbourhood for rays of `reach` from `origin` on the layers of `mask`.
  void GatherNeighbourhood(Vec3 origin, float reach, LayerMask mask);
  // The exact tests of a ray against rayNeighbourhood's candidates (or the broadphase's).
  bool CastAmong(Vec3 origin, Vec3 direction, float reach, LayerMask mask, RayHit* hit);

  bool LayersCollide(int a, int b) const { return settings.LayersCollide(a, b); }
  bool LayerSetsCollide(std::uint32_t a, std::uint32_t b) const;
  // Either side of a broadphase pair (see the filter in PhysicsWorld.cpp).
  bool PairWanted(const btCollisionObject& a, const btCollisionObject& b) const;

  Scene& scene;
  const SceneSettings& settings;

  // First of the Bullet members, so that their own allocations already come from the pool.
  struct PooledMemory {
    PooledMemory() { bullet::UseRecyclingAllocator(); }
  } pooledMemory;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  // Shapes replaced during a sync stay alive until the compounds holding them are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<btScalar> massScratch;  // the children's masses of the body being rebuilt

  // Colliders waiting for the next sync (slots, each once), and whether any body may have been
  // switched, moved or joined since.
  std::vector<int> membershipQueue;
  std::vector<int> poseQueue;
  std::vector<int> queueScratch;
  bool bodiesRestructured = true;
  bool bodiesMoved = true;
  bool changesPending = true;              // any of the above since the last sync
  const RigidBody* writingBack = nullptr;  // whose pose WriteBack is writing now

  RayGrid rayGrid;  // the colliders with objects of their own, for ray casts
  std::uint64_t rayVisits = 0;
  // Moves on whenever a body joins or leaves the Bullet world or its layers change.
  std::uint64_t bodyChanges = 0;
  // What the last ray's origin has within reach, kept for the next ray from the same origin with
  // the same reach and mask (a probe casts five from each point) while the grid and the bodies
  // stay as they were. The grid's colliders are kept by the cells they were gathered from, so a
  // probe's next point in the same cells (the chain's members lie close) gathers nothing again.
  struct RayNeighbourhood {
    bool answered = false;  // the fields below describe a question asked
    Vec3 origin{};
    float reach = 0.0f;
    std::uint32_t mask = 0;
    std::uint64_t gridVersion = 0;
    std::uint64_t bodyChanges = 0;
    bool bodiesOnMask = false;  // some body in the world carries a collider on the mask
    RayGrid::Range cells{};
    bool valid = false;  // the grid answered for these cells (false: too many, ask the broadphase)
    std::vector<int> slots;
    bool Answers(Vec3 o, float r, std::uint32_t m, std::uint64_t grid, std::uint64_t bodies) const {
      return answered && origin == o && reach == r && mask == m && gridVersion == grid && bodyChanges == bodies;
    }
  } rayNeighbourhood;

  std::vector<TriggerPair> overlaps;  // as of the last tick
  std::vector<TriggerPair> entries;   // begun in the last tick, to deliver
  std::vector<TriggerPair> scratch;

  std::uint64_t raycasts = 0;

 private:
  // PhysicsWorldSync.cpp
  void SyncBodies(bool readFields);
  void SyncMembership(bool beforeTick);
  void SyncMembership(ColliderRecord& c, bool beforeTick);
  void SyncBodyPoses();
  void SyncPose(ColliderRecord& c);
  void RebuildBodies();
  void QueueBodyColliders(int bodySlot);
  void QueueSubtree(Transform& t);
  void Detach(ColliderRecord& c);
  void Attach(ColliderRecord& c);
  void BuildShape(ColliderRecord& c);
  void AddOwnObject(ColliderRecord& c);
  void RemoveOwnObject(ColliderRecord& c);
  void PlaceOwnObject(ColliderRecord& c);
  RayGrid::Box OwnObjectBounds(const ColliderRecord& c) const;
  void RemoveBody(BodyRecord& b);
  void RebuildBody(BodyRecord& b);
  void PlaceBody(BodyRecord& b);
  int NearestBody(const Collider& collider) const;

  // PhysicsWorldTick.cpp
  void PrepareBody(BodyRecord& b, float dt);
  void WriteBack(BodyRecord& b);
  void CollectTriggerOverlaps();
  void AddTriggerPair(const btCollisionObject& toucher, const btCollisionObject& trigger);
};

// A transform's place relative to one of its ancestors, composed from local poses only, so it
// does not change when the ancestor moves. `point` is in the transform's own local space.
struct RelativePose {
  Vec3 position{};
  Quat rotation{};
};
RelativePose PoseRelativeTo(const Transform& t, const Transform& ancestor, Vec3 point);

// "RigidBody on 'Snake'": where a message about a component points.
std::string PhysicsPlace(const Component& component);

}  // namespace snake::engine
