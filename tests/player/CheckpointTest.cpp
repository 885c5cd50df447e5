// Checkpoints, reached through the relay on the snake's body: they light up once and cut the
// snake back to its head. Triggers of any other tag are ignored.

#include <gtest/gtest.h>

#include <algorithm>

#include "SnakeCourse.h"
#include "camera/CameraFollow.h"
#include "engine/fx/AnimationController.h"
#include "engine/graphics/Material.h"

using namespace snake;

namespace {
using player_test::Settings;
using player_test::SnakeCourse;
using player_test::TriggerLog;
using player_test::Visual;

constexpr const char* kCheckpoint = "Levels/CourseOne/CheckPoint";
constexpr float kCheckpointX = -6.0f;  // the checkpoint of the first level spans x -10 to -2

struct Checkpoint {
  explicit Checkpoint(const SnakeCourse& s)
      : collider(*s.Find(kCheckpoint).GetComponent<engine::Collider>()),
        animation(*s.Find(kCheckpoint).GetComponent<engine::AnimationController>()),
        left(*s.Find(std::string(kCheckpoint) + "/LeftPost/Flag/Light").GetComponent<engine::MeshRenderer>()),
        right(*s.Find(std::string(kCheckpoint) + "/RightPost/Flag/Light").GetComponent<engine::MeshRenderer>()) {}
  engine::Collider& collider;
  engine::AnimationController& animation;
  engine::MeshRenderer& left;
  engine::MeshRenderer& right;
};

TEST(Checkpoint, ItLightsUpOnceAndCutsTheSnakeBackToItsHead) {
  struct Case {
    int bodySphereMax;
    const char* what;
  };
  for (const Case& c : {Case{12, "with body spheres"}, Case{1, "with the head alone"}}) {
    SCOPED_TRACE(c.what);
    SnakeCourse s(Settings{{"bodySphereMax", c.bodySphereMax}}, SnakeCourse::SnakeAt(kCheckpointX));
    Checkpoint checkpoint(s);
    ASSERT_TRUE(checkpoint.collider.enabled());
    ASSERT_EQ(checkpoint.left.material()->color(), ColorF::Red());
    auto& log = s.body().object().AddComponent<TriggerLog>();

    s.StartDrag({0, 300});
    int chainBefore = 0;
    ASSERT_TRUE(s.TicksUntil(
        [&] {
          if (log.Count(checkpoint.collider) > 0) return true;
          chainBefore = s.chainLength();
          return false;
        },
        60));
    EXPECT_EQ(chainBefore > 1, c.bodySphereMax > 1);
    EXPECT_FALSE(checkpoint.collider.enabled());
    EXPECT_TRUE(checkpoint.animation.GetBool("EnableCheckpoint"));
    EXPECT_EQ(checkpoint.left.material()->color(), ColorF::Green());
    EXPECT_EQ(checkpoint.right.material()->color(), ColorF::Green());
    EXPECT_EQ(s.chainLength(), 1);
    for (auto& sphere : s.pc().pooledSphere) EXPECT_FALSE(sphere->activeSelf());
    EXPECT_TRUE(s.pc().takeInput) << "play goes on";

    // Climb on until the head is clear of the checkpoint (its zone ends at y 2.8), dropping new
    // spheres; then let go and fall back down through it.
    ASSERT_TRUE(s.TicksUntil([&] { return s.head().position().y > 3.4f; }, 60));
    const int chain = s.chainLength();
    EXPECT_EQ(chain > 1, c.bodySphereMax > 1);
    s.Release();
    s.Ticks(120);
    float lowest = s.head().position().y;
    for (auto& member : s.pc().bodySphereList) lowest = std::min(lowest, member->transform().position().y);
    ASSERT_LT(lowest, 1.0f) << "fallen back onto the ground";
    EXPECT_EQ(log.Count(checkpoint.collider), 1) << "reached at most once";
    EXPECT_EQ(s.chainLength(), chain);
    EXPECT_EQ(checkpoint.left.material()->color(), ColorF::Green());
  }
}

TEST(Checkpoint, ItPutsShakenSpheresBackAndTheShakeGoesOnAfterIt) {
  SnakeCourse s(Settings{{"burstDuration", 0.1}, {"vibrateDuration", 100}}, SnakeCourse::SnakeAt(kCheckpointX));
  Checkpoint checkpoint(s);
  auto& log = s.body().object().AddComponent<TriggerLog>();
  s.StartDrag({0, 300});
  bool shaken = false;
  ASSERT_TRUE(s.TicksUntil(
      [&] {
        if (log.Count(checkpoint.collider) > 0) return true;
        shaken = s.chainLength() > 1 && Visual(*s.pc().bodySphereList[1]).localPosition() != Vec3{0, 0, 0};
        return false;
      },
      60));
  ASSERT_TRUE(shaken) << "the spheres shook as the snake entered";
  ASSERT_FALSE(s.pc().pooledSphere.Empty());
  for (auto& sphere : s.pc().pooledSphere) EXPECT_EQ(Visual(*sphere).localPosition(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(s.pc().vibrateSpheres);

  auto newSphereShakes = [&] {
    return s.chainLength() > 1 && Visual(*s.pc().bodySphereList[1]).localPosition() != Vec3{0, 0, 0};
  };
  EXPECT_TRUE(s.TicksUntil(newSphereShakes, 20));
}

TEST(Checkpoint, ATriggerOfAnotherTagDoesNothing) {
  // The marker of the first level lies across the climb from x 6.
  SnakeCourse s(Settings::object(), SnakeCourse::SnakeAt(6));
  engine::Collider& marker = *s.Find("Levels/CourseOne/Marker").GetComponent<engine::Collider>();
  auto& log = s.body().object().AddComponent<TriggerLog>();
  s.StartDrag({0, 300});
  // A body to cut, then no more drops: only the trigger could change the chain now.
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 2; }, 60));
  ASSERT_EQ(log.Count(marker), 0) << "still below the marker";
  s.pc().minSphereDis = 1000;
  ASSERT_TRUE(s.TicksUntil([&] { return log.Count(marker) == 1; }, 60));
  EXPECT_EQ(s.chainLength(), 2);
  EXPECT_TRUE(s.pc().bodySphereList[1]->activeSelf());
  EXPECT_TRUE(marker.enabled());
  EXPECT_TRUE(s.pc().takeInput);
  EXPECT_FALSE(s.pc().finish);
  EXPECT_EQ(game::CameraFollow::ins->target.ptr(), &s.head());
}

}  // namespace
