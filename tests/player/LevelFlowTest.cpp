// One level played through with the real level flow: climb, let go and land, light the
// checkpoint, enter the portal, and play on in the level built above.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SnakeCourse.h"
#include "camera/CameraFollow.h"
#include "engine/fx/AnimationController.h"
#include "engine/graphics/Material.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using player_test::SnakeCourse;
using player_test::TriggerLog;

nlohmann::json Started(const char* level) {
  return {{"event", "level_started"}, {"level", level}};
}
nlohmann::json Completed(const char* level) {
  return {{"event", "level_finished"}, {"completed", true}, {"score", 0}, {"level", level}};
}

float Lowest(const SnakeCourse& s) {
  float lowest = s.head().position().y;
  for (auto& member : s.pc().bodySphereList) lowest = std::min(lowest, member->transform().position().y);
  return lowest;
}

TEST(LevelFlow, ClimbLandCheckpointPortalAndPlayOnTheNextLevel) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  const auto& events = engine::services.analytics.events();
  engine::SceneObject& checkpoint = s.Find("Levels/CourseOne/CheckPoint");
  engine::Collider& portal = *s.Find("Levels/CourseOne/FinalPlatform/FinishPortal").GetComponent<engine::Collider>();
  auto& log = s.body().object().AddComponent<TriggerLog>();
  ASSERT_TRUE(s.Find("UI/Main").activeSelf());

  // Press and drag up: the first tap starts the level, and the snake climbs and drops spheres.
  s.StartDrag({-120, 160});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Started("1"));
  EXPECT_TRUE(s.Find("UI/Game").activeSelf());
  s.Ticks(12);
  EXPECT_GT(s.head().position().y, 1.3f);
  EXPECT_GE(s.chainLength(), 3);
  EXPECT_EQ(s.click().playCount(), s.chainLength() - 1);

  // Let go: the whole snake falls as one body and lands.
  s.Release();
  s.FrameWithoutTick();
  std::vector<Vec3> shape;
  for (auto& member : pc.bodySphereList) {
    ASSERT_EQ(member->transform().parent(), &s.body());
    shape.push_back(member->transform().localPosition());
  }
  const int chain = s.chainLength();
  const float releasedAt = Lowest(s);
  s.Ticks(90);
  EXPECT_LT(Lowest(s), releasedAt - 0.3f);
  EXPECT_LT(Lowest(s), 1.0f) << "on the ground";
  EXPECT_LT(s.rb().velocity().Length(), 0.05f) << "at rest";
  ASSERT_EQ(s.chainLength(), chain);
  for (int i = 0; i < chain; ++i) {
    EXPECT_EQ(pc.bodySphereList[i]->transform().localPosition(), shape[static_cast<size_t>(i)]) << "member " << i;
  }

  // Steer through the checkpoint: it lights up and the snake is cut back to its head.
  s.StartDrag({-200, 100});
  const Vec3 throughCheckpoint{-4, 2.5f, 0};
  ASSERT_TRUE(s.TicksUntil(
      [&] {
        s.AimAt(throughCheckpoint);
        return !log.entries.empty() && log.entries.back()->object().CompareTag("CheckPoint");
      },
      150));
  EXPECT_EQ(s.chainLength(), 1);
  EXPECT_TRUE(checkpoint.GetComponent<engine::AnimationController>()->GetBool("EnableCheckpoint"));
  EXPECT_EQ(s.Find("Levels/CourseOne/CheckPoint/LeftPost/Flag/Light")
                .GetComponent<engine::MeshRenderer>()
                ->material()
                ->color(),
            ColorF::Green());

  // On to the portal, which takes the snake in.
  ASSERT_TRUE(s.TicksUntil(
      [&] {
        s.AimAt(portal.transform().position());
        return pc.finish;
      },
      200));
  EXPECT_FALSE(pc.takeInput);
  s.Release();  // ignored while the portal has the snake
  ASSERT_TRUE(s.TicksUntil([&] { return !pc.finish; }, 400)) << "the dive ends";
  EXPECT_EQ(events.back(), Completed("1"));
  EXPECT_EQ(engine::services.store.GetInt("level", 1), 2);

  // The next level is built 20 units above the top of this one, and the snake is moved there.
  engine::SceneObject& next = s.Find("Levels/CourseTwo");
  EXPECT_TRUE(next.activeSelf());
  EXPECT_EQ(next.transform().position(), (Vec3{0, 7 + 20, 0}));
  EXPECT_EQ(s.body().position(), s.Find("Levels/CourseTwo/Start").transform().position());
  ASSERT_TRUE(s.TicksUntil([&] { return pc.takeInput; }, 200)) << "the snake is reset";
  EXPECT_EQ(events.back(), Started("2"));
  EXPECT_EQ(game::CameraFollow::ins->target.ptr(), &s.head());
  EXPECT_FALSE(pc.touchStart);
  EXPECT_EQ(s.chainLength(), 1);

  // And playable there: a new drag climbs from the new start.
  s.Ticks(30);
  const float start = s.head().position().y;
  EXPECT_NEAR(start, 27.5f, 0.1f) << "resting on the new level's ground";
  s.StartDrag({0, 300});
  s.Ticks(15);
  EXPECT_GT(s.head().position().y, start + 1.0f);
  EXPECT_GE(s.chainLength(), 2);
  EXPECT_EQ(engine::services.faults.count(), 0);
}

}  // namespace
