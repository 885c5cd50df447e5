// Ray casts against a brute-force answer while the world changes between them. A probe casts five
// rays from each point of a chain, close together, so the world keeps what lies near the last
// point and the cells it was gathered from; whatever changes in between (a collider moved,
// switched off or put on another layer, a body joining or leaving, a point in other cells) must
// show in the very next ray.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/RayShapes.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::LayerMask;
using engine::RayHit;

constexpr int kSolidLayer = 8;
constexpr int kOtherLayer = 9;
constexpr LayerMask kSolid{1u << kSolidLayer};
constexpr Vec3 kFan[] = {{0.0f, -1.0f, 0.0f},
                         {0.5f, -0.8660254f, 0.0f},
                         {-0.5f, -0.8660254f, 0.0f},
                         {0.0f, -0.8660254f, 0.5f},
                         {0.0f, -0.8660254f, -0.5f}};

// The scene's colliders as the reference sees them: every one, tested one by one.
struct Reference {
  std::vector<engine::BoxCollider*> boxes;     // static, unscaled, possibly turned
  std::vector<engine::SphereCollider*> balls;  // each on a kinematic body of its own

  // The nearest distance along the ray over every collider in the world on the solid layer.
  std::optional<float> Nearest(Vec3 origin, Vec3 direction, float length) const {
    std::optional<float> best;
    auto keep = [&](const std::optional<engine::RayShapeHit>& hit) {
      if (hit && (!best || hit->distance < *best)) best = hit->distance;
    };
    for (const engine::BoxCollider* box : boxes) {
      if (!box->IsActiveAndEnabled() || box->object().layer() != kSolidLayer) continue;
      const engine::Transform& t = box->transform();
      keep(engine::RayBox(origin, direction, length, t.position(), t.rotation(), Vec3(box->size) * 0.5f));
    }
    for (const engine::SphereCollider* ball : balls) {
      if (!ball->IsActiveAndEnabled() || ball->object().layer() != kSolidLayer) continue;
      keep(engine::RaySphere(origin, direction, length, ball->transform().position(), ball->radius));
    }
    return best;
  }
};

TEST(RaycastNeighbourhood, EveryRayOfAProbeChainMatchesBruteForceWhileTheWorldChangesBetweenThem) {
  SceneTestContext ctx;
  std::mt19937 random(26);
  std::uniform_real_distribution<float> spread(-12.0f, 12.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Reference reference;
  for (int i = 0; i < 40; ++i) {
    engine::BoxCollider& box = AddBox(ctx, "Box", {spread(random), spread(random) * 0.5f, spread(random) * 0.1f},
                                      {0.3f + 3.0f * unit(random), 0.2f + unit(random), 0.5f + unit(random)});
    if (i % 4 == 0) box.transform().SetRotation(Quat::Euler(0, 0, 90.0f * unit(random)));
    box.object().SetLayer(i % 7 == 0 ? kOtherLayer : kSolidLayer);
    reference.boxes.push_back(&box);
  }
  for (int i = 0; i < 4; ++i) {
    engine::RigidBody& body = AddBall(ctx, "Ball", {spread(random), spread(random) * 0.5f, 0}, 0.4f);
    body.isKinematic = true;
    body.object().SetLayer(kSolidLayer);
    body.object().SetActive(i % 2 == 0);
    reference.balls.push_back(body.object().GetComponent<engine::SphereCollider>());
  }
  Tick(ctx);

  engine::PhysicsWorld& world = World(ctx);
  int hits = 0;
  int misses = 0;
  for (int chain = 0; chain < 400; ++chain) {
    // A chain of points half a unit apart, some within one cell of the grid, some across two.
    const Vec3 start{spread(random), spread(random) * 0.5f, 0.0f};
    for (int member = 0; member < 6; ++member) {
      const Vec3 origin = start + Vec3{0.5f * static_cast<float>(member), 0.0f, 0.0f};
      const float length = chain % 5 == 0 ? 3.0f : 1.3f;
      auto castFan = [&](const char* when) {
        for (const Vec3& direction : kFan) {
          RayHit hit;
          const bool found = world.Raycast(origin, direction, length, kSolid, &hit);
          const std::optional<float> expected = reference.Nearest(origin, direction, length);
          ASSERT_EQ(found, expected.has_value()) << "chain " << chain << " member " << member << " " << when;
          if (found) {
            EXPECT_NEAR(hit.distance, *expected, 1e-5f) << "chain " << chain << " member " << member << " " << when;
            ++hits;
          } else {
            ++misses;
          }
        }
      };
      castFan("before a change");
      // Sometimes the world changes, and the same point casts its rays again.
      switch (std::uniform_int_distribution<int>(0, 7)(random)) {
        case 0: {  // a box moves, to just below the point or elsewhere
          engine::BoxCollider& box = *reference.boxes[random() % reference.boxes.size()];
          const Vec3 below = origin + Vec3{spread(random) * 0.1f, -1.0f + unit(random), 0.0f};
          box.transform().SetPosition(unit(random) < 0.5f ? below : Vec3{spread(random), spread(random), 0.0f});
          break;
        }
        case 1: {  // a box goes on or off
          engine::BoxCollider& box = *reference.boxes[random() % reference.boxes.size()];
          box.SetEnabled(!box.enabled());
          break;
        }
        case 2: {  // a box changes layer
          engine::BoxCollider& box = *reference.boxes[random() % reference.boxes.size()];
          box.object().SetLayer(box.object().layer() == kSolidLayer ? kOtherLayer : kSolidLayer);
          break;
        }
        case 3: {  // a body joins or leaves the world, right below the point
          engine::SphereCollider& ball = *reference.balls[random() % reference.balls.size()];
          ball.transform().SetPosition(origin + Vec3{0.0f, -0.9f, 0.0f});
          ball.object().SetActive(!ball.object().activeInHierarchy());
          break;
        }
        case 4: {  // a body's collider goes onto the other layer, or back
          engine::SphereCollider& ball = *reference.balls[random() % reference.balls.size()];
          if (unit(random) < 0.5f) ball.transform().SetPosition(origin + Vec3{0.0f, -0.9f, 0.0f});
          ball.object().SetLayer(ball.object().layer() == kSolidLayer ? kOtherLayer : kSolidLayer);
          break;
        }
        case 5:
          Tick(ctx);
          break;
        default:
          continue;
      }
      castFan("after a change");
    }
  }
  // The case is only as good as its mix of answers.
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 500);
}

}  // namespace
