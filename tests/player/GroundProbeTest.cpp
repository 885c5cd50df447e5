// The ground probe: five short rays below each chain member, the choice of mode it makes, and the
// lift the body gets when the snake leaves the ground.

#include <gtest/gtest.h>

#include <vector>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"
#include "engine/physics/BoxCollider.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::Near;
using player_test::Settings;
using player_test::SnakeCourse;

constexpr int kPlatformLayer = 8;
// A block far from the course: x from 99 to 101, z from -1 to 1, top face at y 0.
constexpr Vec3 kBlockTop{100, 0, 0};

void AddBlock(SnakeCourse& s, Vec3 top = kBlockTop) {
  engine::SceneObject& block = s.ctx.Create("Block");
  block.SetLayer(kPlatformLayer);
  block.transform().SetPosition(top - Vec3{0, 0.5f, 0});
  block.transform().SetLocalScale({2, 1, 2});
  block.AddComponent<engine::BoxCollider>();
}

bool Grounded(const SnakeCourse& s) {
  return s.pc().activeHead == &s.body();
}

// Rays cast by one probe.
std::uint64_t ProbeRays(SnakeCourse& s) {
  const std::uint64_t before = s.physics().raycastCount();
  PlayerControllerTestAccess::CheckSphereCollision(s.pc());
  return s.physics().raycastCount() - before;
}

TEST(GroundProbe, TheRaysLookDownAndToEachSideInTurnUntilOneHits) {
  struct Case {
    Vec3 offset;  // of the head anchor from the block's top centre
    std::uint64_t rays;
    bool grounded;
    const char* what;
  };
  // The probe rays are 1 long; the tilted ones reach 0.866 down and 0.5 to the side.
  const Case cases[] = {
      {{0, 0.9f, 0}, 1, true, "straight down"},
      {{0, 1.1f, 0}, 5, false, "too high for any ray"},
      {{-1.2f, 0.5f, 0}, 2, true, "beside the block towards -X: the +X ray"},
      {{1.2f, 0.5f, 0}, 3, true, "beside the block towards +X: the -X ray"},
      {{0, 0.5f, -1.2f}, 4, true, "in front of the block: the +Z ray"},
      {{0, 0.5f, 1.2f}, 5, true, "behind the block: the -Z ray"},
      {{1.2f, 0.8f, 0}, 3, true, "beside and within the tilted reach"},
      {{1.2f, 0.9f, 0}, 5, false, "beside and beyond the tilted reach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnakeCourse s(Settings{{"collisionDis", 1.0}});
    AddBlock(s);
    s.body().SetPosition(kBlockTop + c.offset);
    EXPECT_EQ(ProbeRays(s), c.rays);
    EXPECT_EQ(s.pc().anySphereOnGround, c.grounded);
    EXPECT_EQ(Grounded(s), c.grounded);
  }
}

TEST(GroundProbe, AnyMemberOverGroundKeepsTheWholeSnakeGrounded) {
  const int kNone = -1;
  for (int onGround : {0, 1, 3, kNone}) {
    SCOPED_TRACE(testing::Message() << "member over the ground: " << onGround);
    SnakeCourse s(Settings{{"collisionDis", 1.0}, {"bodySphereMax", 4}}, SnakeCourse::SnakeAt(8));
    s.StartDrag({0, 300});
    ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 4; }, 60));
    AddBlock(s);
    // Every member high in the air and far apart, then one of them just above the block.
    s.body().SetPosition(kBlockTop + Vec3{0, 10, 0});
    for (int i = 1; i < 4; ++i)
      s.pc().bodySphereList[i]->transform().SetPosition(kBlockTop + Vec3{3.0f * static_cast<float>(i), 10, 0});
    if (onGround != kNone) s.pc().bodySphereList[onGround]->transform().SetPosition(kBlockTop + Vec3{0, 0.9f, 0});

    const std::uint64_t rays = onGround == kNone ? 20u : 5u * static_cast<std::uint64_t>(onGround) + 1u;
    EXPECT_EQ(ProbeRays(s), rays);
    EXPECT_EQ(Grounded(s), onGround != kNone);
  }
}

TEST(GroundProbe, OneRayPerGroundedStepAndFivePerMemberInTheAir) {
  SnakeCourse s(Settings{{"bodySphereMax", 3}}, SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  s.Ticks(1);
  int airborneSteps = 0;
  for (int i = 0; i < 60; ++i) {
    const float headHeight = s.anchor().position().y;  // where this step's probe starts
    const std::uint64_t before = s.physics().raycastCount();
    s.Ticks(1);
    const std::uint64_t rays = s.physics().raycastCount() - before;
    if (headHeight < 1.9f) {
      EXPECT_EQ(rays, 1u) << "step " << i << ": the head's first ray finds the ground";
    }
    if (!Grounded(s)) {
      ++airborneSteps;
      EXPECT_EQ(rays, 5u * static_cast<std::uint64_t>(s.chainLength())) << "step " << i;
    }
  }
  EXPECT_GT(airborneSteps, 5) << "the climb left the ground";
}

TEST(GroundProbe, LeavingTheGroundLiftsTheBodyOnceAlongItsDownAxis) {
  struct Case {
    Vec2 drag;
    Vec3 velocity;  // the capped velocity plus one impulse of -up * 3 on a body of mass 2
  };
  // Up, or heading (0.6, 0.8): grounded velocity (3.6, 4.8) capped to (1, 3), then -(0.6, 0.8) * 1.5.
  for (const Case& c : {Case{{0, 300}, {0, 1.5f, 0}}, Case{{180, 240}, {0.1f, 1.8f, 0}}}) {
    SCOPED_TRACE(testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
    // No gravity, so that only the snake's own pushes change the body's velocity.
    SnakeCourse s(Settings{{"bodySphereMax", 1}, {"rotSpeed", 10}}, [](nlohmann::json& scene) {
      SnakeCourse::SnakeAt(8)(scene);
      for (auto& object : scene["objects"]) {
        if (object["name"] == "Snake") object["components"][0].merge_patch({{"mass", 2}, {"useGravity", false}});
      }
    });
    s.StartDrag(c.drag);
    ASSERT_TRUE(s.TicksUntil([&] { return !Grounded(s); }, 60));
    EXPECT_TRUE(Near(s.rb().velocity(), c.velocity, 1e-4f));
    for (int i = 0; i < 30; ++i) {
      s.Ticks(1);
      ASSERT_FALSE(Grounded(s));
      EXPECT_TRUE(Near(s.rb().velocity(), c.velocity, 1e-4f)) << "airborne step " << i;
    }
  }
}

TEST(GroundProbe, AirborneTheSpheresHangFromTheBodyAndLandingLeavesThemWhereTheyAre) {
  SnakeCourse s(Settings{{"bodySphereMax", 4}}, SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  // In the air the head anchor flies by itself, so it drifts away from the body it hangs from.
  auto hangingApart = [&] {
    return !Grounded(s) && s.chainLength() == 4 && Distance(s.anchor().position(), s.body().position()) > 0.3f;
  };
  ASSERT_TRUE(s.TicksUntil(hangingApart, 100));

  // Hanging: moving the body carries every sphere along.
  const Vec3 shift{0.25f, -0.5f, 0};
  std::vector<Vec3> where;
  for (int i = 1; i < 4; ++i) where.push_back(s.pc().bodySphereList[i]->transform().position());
  s.body().SetPosition(s.body().position() + shift);
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(Near(s.pc().bodySphereList[i]->transform().position(), where[i - 1] + shift, 1e-5f)) << "sphere " << i;
  }

  // Landing: the body jumps onto the head anchor, the spheres stay where they hung.
  where.clear();
  for (int i = 1; i < 4; ++i) where.push_back(s.pc().bodySphereList[i]->transform().position());
  const Vec3 anchor = s.anchor().position();
  AddBlock(s, anchor - Vec3{0, 0.5f, 0});
  PlayerControllerTestAccess::CheckSphereCollision(s.pc());
  ASSERT_TRUE(Grounded(s));
  EXPECT_TRUE(Near(s.body().position(), anchor, 1e-5f));
  EXPECT_EQ(s.anchor().parent(), &s.body());
  for (int i = 1; i < 4; ++i) {
    const engine::Transform& sphere = s.pc().bodySphereList[i]->transform();
    EXPECT_EQ(sphere.parent(), nullptr) << "sphere " << i;
    EXPECT_TRUE(Near(sphere.position(), where[i - 1], 1e-5f)) << "sphere " << i;
  }
}

TEST(GroundProbe, LeavingTheGroundCapsTheBodyVelocityBeforeTheLiftActs) {
  struct Case {
    Vec3 before;
    Vec3 after;
    const char* what;
  };
  const Case cases[] = {
      {{0.5f, -4, 0}, {0.5f, 0, 0}, "falling"},
      {{5, 2, 0}, {1, 2, 0}, "fast to the side"},
      {{-3, 10, 1}, {-1, 3, 0}, "rising faster than the lift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnakeCourse s(Settings{{"minSphereDis", 100}}, SnakeCourse::SnakeAt(8));
    ASSERT_TRUE(Grounded(s));
    s.body().SetPosition({8, 8, 0});
    s.rb().SetVelocity(c.before);
    PlayerControllerTestAccess::CheckSphereCollision(s.pc());
    ASSERT_FALSE(Grounded(s));
    EXPECT_EQ(s.rb().velocity(), c.after);

    s.rb().SetVelocity({2, 5, 1});
    PlayerControllerTestAccess::CheckSphereCollision(s.pc());
    EXPECT_EQ(s.rb().velocity(), (Vec3{2, 5, 1})) << "no cap while already airborne";
  }
}

}  // namespace
