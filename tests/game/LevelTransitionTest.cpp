/*
 * Plays the change from a finished level to the next in a test scene and checks what has happened
 * at each moment. LevelComplete does its first stage before it returns and the later ones come as
 * frames are run, so the tests call it, then step frames until a field or the event count shows
 * the next stage. Results are read from the game manager's fields, the scene objects, the recorded
 * events and the stored level. Each completion needs a started scene and a call of
 * AsAfterThePortal before it. Further cases vary the blend's duration, go round fifteen levels,
 * begin at the largest level number, watch the store's writes and take away a height marker.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "FlowScene.h"
#include "common/MathUtil.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/graphics/Material.h"
#include "engine/physics/Collider.h"
#include "engine/services/PersistentStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "support/WatchedFileCalls.h"

using namespace snake;

namespace {
using engine::services;
using flow_test::FlowOptions;
using flow_test::FlowScene;
using flow_test::HueOf;
using flow_test::Sky;

constexpr double kFrame = testing_support::SceneTestContext::kFrameTime;
constexpr float kTolerance = 1e-5f;
// The level is the string "1" here, and json equality tells it apart from the number 1. The stored
// level, by contrast, is read as an integer.
const nlohmann::json kFinishedLevel1 = {{"event", "level_finished"}, {"completed", true}, {"score", 0}, {"level", "1"}};
const nlohmann::json kStartedLevel2 = {{"event", "level_started"}, {"level", "2"}};

// Each channel, alpha included, has its own non-fatal check, so one wrong colour reports all the
// channels that are off.
void ExpectColourNear(ColorF actual, ColorF expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

std::string Text(const FlowScene& s, const std::string& path) {
  return s.Get<engine::TextLabel>(path).text();
}

FlowOptions WithFifteenTinyLevels(float gradientDuration = 1.0f) {
  FlowOptions options;
  // The duration is captured by value because the edit runs after this function has returned; a
  // reference to the parameter would dangle by then.
  options.edit = [gradientDuration](nlohmann::json& scene) {
    flow_test::SetLevels(scene, flow_test::FifteenTinyLevels());
    flow_test::SetGameManagerField(scene, "gradientDuration", gradientDuration);
  };
  return options;
}

TEST(LevelTransition, RunsItsThreeStagesAtZeroHalfAndTwoSeconds) {
  FlowScene s;
  s.Start();
  s.Tap();
  s.AsAfterThePortal();
  engine::Transform& anchor = s.At("Snake/HeadAnchor");
  anchor.SetLocalPosition({0.4f, 1.5f, 0.0f});  // where the dive left the head
  anchor.SetLocalEulerAngles({0, 0, 30});
  engine::Transform& portal = s.At("Levels/CourseLow/FinalPlatform/FinishPortal");
  // Aiming the camera at the portal gives each stage a visible effect on the target: stage 1 must
  // leave it there, stage 2 must move it to the snake and stage 3 to the head.
  s.follow().target = &portal;
  const Sky skyBefore = flow_test::SkyOf(s.gm());
  // Read before the call, so both stage times below count from the moment of completion and not
  // from each other.
  const double t0 = services.time.time();

  // Stage 1, before LevelComplete returns.
  s.gm().LevelComplete();
  // The tap accounts for the first event, level_started, so the finish report is the second.
  ASSERT_EQ(s.events().size(), 2u);
  EXPECT_EQ(s.events()[1], kFinishedLevel1);
  EXPECT_EQ(services.store.GetInt("level", 1), 2);
  EXPECT_FALSE(s.Find("UI/Game").activeSelf());
  EXPECT_TRUE(s.Get<engine::ParticleEffect>("Confetti").isPlaying());
  EXPECT_TRUE(s.Get<engine::AnimationController>("UI/LevelComplete").IsTriggerSet("ShowText"));
  // The first course is 5 high: the next base lies 20 above its top.
  EXPECT_EQ(s.gm().yOffset, 25.0f);
  EXPECT_EQ(s.gm().levelNo, 1);
  EXPECT_TRUE(s.Find("Levels/CourseHigh").activeSelf());
  EXPECT_EQ(s.At("Levels/CourseHigh").position(), (Vec3{0, 25, 0}));
  EXPECT_TRUE(s.Find("Levels/CourseLow").activeSelf());
  EXPECT_EQ(s.At("Levels/CourseLow").position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(s.gm().finishHole.ptr(), &s.At("Levels/CourseHigh/FinalPlatform/FinishPortal"));
  EXPECT_EQ(Text(s, "UI/Game/Level"), "2");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "3");
  EXPECT_EQ(s.At("Snake").position(), s.At("Levels/CourseHigh/Start").position());
  EXPECT_EQ(anchor.localPosition(), (Vec3{0.4f, 1.5f, 0.0f})) << "the head rides along with the body";
  EXPECT_FALSE(s.gm().gradientColoring);
  // The blend is only prepared: the sky keeps its colours, the fields hold old and new.
  const Sky skyAfter = flow_test::SkyOf(s.gm());
  // No frame has run since the call, so these comparisons can be exact.
  EXPECT_EQ(skyAfter.top, skyBefore.top);
  EXPECT_EQ(skyAfter.middle, skyBefore.middle);
  EXPECT_EQ(skyAfter.bottom, skyBefore.bottom);
  EXPECT_EQ(s.gm().oldTopCol, skyBefore.top);
  EXPECT_EQ(s.gm().oldMidCol, skyBefore.middle);
  EXPECT_EQ(s.gm().oldBotCol, skyBefore.bottom);
  // The new sky takes its hue from the next course's ground and differs only in saturation. With
  // value 0.9 the strongest channel is 0.9 throughout, while the weakest falls from 0.9 * (1 -
  // 0.1) = 0.81 at the top to 0.9 * (1 - 0.2) = 0.72 at the bottom.
  const float h = HueOf(s.MainColor("Levels/CourseHigh/Ground"));
  ExpectColourNear(s.gm().newTopCol, HsvToRgb(h, 0.1f, 0.9f), kTolerance, "new top");
  ExpectColourNear(s.gm().newMidCol, HsvToRgb(h, 0.15f, 0.9f), kTolerance, "new middle");
  ExpectColourNear(s.gm().newBotCol, HsvToRgb(h, 0.2f, 0.9f), kTolerance, "new bottom");
  EXPECT_EQ(s.follow().target.ptr(), &portal);
  EXPECT_EQ(s.follow().smoothSpeed, 0.125f);

  // While it waits the bar already measures in the new level: the head is 0.5 + 1.5 above the
  // new base, whose finish hole is 5 up.
  s.ctx.RunFrame();
  EXPECT_NEAR(s.Get<engine::Image>("UI/Game/Bar").fillAmount(), 2.0f / 5.0f, kTolerance);

  // Stage 2.
  ASSERT_GT(s.RunUntil([&] { return s.gm().gradientColoring; }), 0.0);
  const double stage2 = services.time.time() - t0;
  // A stage can only be seen at a frame boundary, so the upper bound allows a frame and a half: at
  // 60 frames a second that is 0.525 s. The lower bound gives way only to rounding.
  EXPECT_GE(stage2, 0.5 - 1e-6) << "the stage ran early";
  EXPECT_LT(stage2, 0.5 + 1.5 * kFrame) << "the stage ran late";
  EXPECT_EQ(s.follow().smoothSpeed, 15.0f);
  EXPECT_EQ(s.follow().target.ptr(), &s.At("Snake"));
  // In this one frame the sky must still equal the old colours while colorTime has already moved
  // on, which fixes the order: paint with the time so far, then add the frame.
  s.ctx.RunFrame();
  EXPECT_EQ(flow_test::SkyOf(s.gm()).top, skyBefore.top) << "the first blended frame shows the old colours";
  EXPECT_GT(s.gm().colorTime, 0.0f);

  // Stage 3.
  ASSERT_GT(s.RunUntil([&] { return s.events().size() == 3; }), 0.0);
  const double stage3 = services.time.time() - t0;
  EXPECT_GE(stage3, 2.0 - 1e-6) << "the stage ran early";
  EXPECT_LT(stage3, 2.0 + 2.5 * kFrame) << "the stage ran late";
  EXPECT_EQ(s.events()[2], kStartedLevel2);
  EXPECT_TRUE(s.Find("UI/Game").activeSelf());
  EXPECT_EQ(s.follow().smoothSpeed, 1.0f);
  EXPECT_EQ(s.follow().target.ptr(), &s.At("Snake/HeadAnchor/Head"));
  EXPECT_FALSE(s.gm().gradientColoring);
  EXPECT_EQ(s.gm().colorTime, 0.0f);
  // The real controller's reset: the head back on the new start point and ready to steer.
  game::PlayerController& pc = s.pc();
  EXPECT_TRUE(pc.takeInput);
  EXPECT_EQ(pc.deadZone, 1080 / 10);
  EXPECT_FALSE(s.body().isKinematic);
  // The anchor was put at (0.4, 1.5, 0) at the start and kept that offset through stage 1, so a
  // zero here can only come from a later reset.
  EXPECT_EQ(anchor.localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(anchor.position(), s.At("Snake").position());
  EXPECT_EQ(services.store.GetInt("level", 1), 2);
}

struct BlendCase {
  const char* name;
  float gradientDuration;
  float expectedMix;  // where the sky stands between the old and the new colours at the end
  float tolerance;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlendCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << c.name;
}

class SkyBlend : public ::testing::TestWithParam<BlendCase> {};

// Where `c` lies on the way from a to b, by least squares over the colour channels.
float MixOf(const Sky& from, const Sky& to, const Sky& now) {
  // Both sums run over nine channels, three for each sky colour, with alpha left out. A single
  // channel going from 0.2 to 0.6 and now at 0.3 gives 0.1 * 0.4 / (0.4 * 0.4) = 0.25. The two
  // skies must differ in at least one channel, or the division is nought over nought.
  float num = 0.0f;
  float den = 0.0f;
  auto add = [&](ColorF a, ColorF b, ColorF c) {
    for (auto [x, y, z] : {std::tuple{a.r, b.r, c.r}, std::tuple{a.g, b.g, c.g}, std::tuple{a.b, b.b, c.b}}) {
      num += (z - x) * (y - x);
      den += (y - x) * (y - x);
    }
  };
  add(from.top, to.top, now.top);
  add(from.middle, to.middle, now.middle);
  add(from.bottom, to.bottom, now.bottom);
  return num / den;
}

TEST_P(SkyBlend, StopsWhereTheTransitionEnds) {
  const BlendCase& c = GetParam();
  FlowOptions options;
  options.edit = [&c](nlohmann::json& scene) {
    flow_test::SetGameManagerField(scene, "gradientDuration", c.gradientDuration);
  };
  FlowScene s(options);
  s.Start();
  s.AsAfterThePortal();
  s.gm().LevelComplete();
  const game::GameManager& gm = s.gm();
  const Sky from{gm.oldTopCol, gm.oldMidCol, gm.oldBotCol};
  const Sky to{gm.newTopCol, gm.newMidCol, gm.newBotCol};
  // There is no tap in this test, so level_finished is the first event and the second,
  // level_started, marks the end of the transition.
  ASSERT_GT(s.RunUntil([&] { return s.events().size() == 2; }), 0.0);
  const Sky end = flow_test::SkyOf(gm);

  const float mix = MixOf(from, to, end);
  EXPECT_NEAR(mix, c.expectedMix, c.tolerance);
  // The fitted mix is only an average over the channels. Comparing each colour with the blend at
  // that mix also catches a sky that has left the straight line, or three colours that moved at
  // different rates.
  ExpectColourNear(end.top, Lerp(from.top, to.top, mix), 1e-4f, "top on the way");
  ExpectColourNear(end.middle, Lerp(from.middle, to.middle, mix), 1e-4f, "middle on the way");
  ExpectColourNear(end.bottom, Lerp(from.bottom, to.bottom, mix), 1e-4f, "bottom on the way");
  s.RunSeconds(1.0);
  EXPECT_EQ(flow_test::SkyOf(gm).top, end.top) << "the sky keeps its mix after the transition";
}

// At 60 frames a second the blend runs for 90 frames, the first of them at the old colours.
INSTANTIATE_TEST_SUITE_P(Durations, SkyBlend,
                         ::testing::Values(BlendCase{"HalfASecond", 0.5f, 1.0f, 1e-4f},
                                           BlendCase{"OneSecond", 1.0f, 1.0f, 1e-4f},
                                           BlendCase{"JustUnderTheWait", 1.45f, 1.0f, 1e-4f},
                                           BlendCase{"ThreeSeconds", 3.0f, 1.5f / 3.0f, 0.01f},
                                           BlendCase{"SixSeconds", 6.0f, 1.5f / 6.0f, 0.01f}),
                         [](const auto& param) { return std::string(param.param.name); });

// The parameterized cases run under the name Durations/SkyBlend, so this plain TEST can use the
// suite name SkyBlend without clashing with their fixture.
TEST(SkyBlend, OfNoDurationIsCompleteAfterItsFirstFrameEvenAFrameOfNoTime) {
  // Dividing the frame time by the duration would give nought over nought for the first length and
  // infinity for the second. Both must end at exactly 1 instead.
  for (float firstFrame : {0.0f, static_cast<float>(kFrame)}) {
    SCOPED_TRACE(testing::Message() << "a first blended frame of " << firstFrame << " s");
    FlowOptions options;
    options.edit = [](nlohmann::json& scene) { flow_test::SetGameManagerField(scene, "gradientDuration", 0.0f); };
    FlowScene s(options);
    s.Start();
    s.AsAfterThePortal();
    s.gm().LevelComplete();
    const game::GameManager& gm = s.gm();
    ASSERT_GT(s.RunUntil([&] { return gm.gradientColoring; }), 0.0);
    s.ctx.RunFrame(firstFrame);
    EXPECT_EQ(flow_test::SkyOf(gm).top, gm.oldTopCol) << "the first blended frame shows the old colours";
    EXPECT_EQ(gm.colorTime, 1.0f);
    // A frame of no time is enough to show the new colours, because colorTime reached 1 in the
    // frame before and painting uses the value it finds.
    s.ctx.RunFrame(0.0f);
    const Sky sky = flow_test::SkyOf(gm);
    EXPECT_EQ(sky.top, gm.newTopCol);
    EXPECT_EQ(sky.middle, gm.newMidCol);
    EXPECT_EQ(sky.bottom, gm.newBotCol);
  }
}

TEST(LevelTransition, AfterLevelFifteenTheFirstLayoutIsReusedAboveTheOthersAndArmedAgain) {
  // Three seconds is longer than the blend is given, so each transition leaves the sky about
  // halfway. A blend that set off from the last target colours, and not from the sky itself, would
  // then be noticed.
  FlowScene s(WithFifteenTinyLevels(3.0f));
  s.Start();
  s.AsAfterThePortal();
  float base = 0.0f;
  // The expected base of each layout. Entry 0 starts at 0 and is overwritten in the last round,
  // when the first layout moves on top of the stack.
  std::vector<float> bases(15, 0.0f);
  for (int finished = 0; finished < 15; ++finished) {
    SCOPED_TRACE("level " + std::to_string(finished + 1));
    const std::string level = "Levels/L" + std::to_string(finished);
    // What the snake leaves behind in a level it finishes.
    s.Get<engine::Collider>(level + "/FinalPlatform/Hole").SetEnabled(false);
    // Only the first layout is played a second time here, so only its checkpoint is used up, to be
    // checked for its reset at the end.
    if (finished == 0) {
      s.Get<engine::Collider>(level + "/CheckPoint").SetEnabled(false);
      s.Get<engine::AnimationController>(level + "/CheckPoint").SetBool("EnableCheckpoint", true);
      s.PaintMain(level + "/CheckPoint/LeftPost/Flag/Light", ColorF::Green());
      s.PaintMain(level + "/CheckPoint/RightPost/Flag/Light", ColorF::Green());
    }
    const Sky skyBefore = flow_test::SkyOf(s.gm());
    s.CompleteLevel();
    EXPECT_EQ(s.gm().oldTopCol, skyBefore.top) << "each blend sets off from the sky as it was left";
    base += flow_test::TinyLevelHeight(finished) + 20.0f;
    // After the last layout the index wraps: (14 + 1) % 15 = 0. The level number itself counts on
    // to 16.
    const int next = (finished + 1) % 15;
    bases[static_cast<std::size_t>(next)] = base;
    EXPECT_EQ(s.gm().levelNo, next);
    EXPECT_FLOAT_EQ(s.At("Levels/L" + std::to_string(next)).position().y, base);
    EXPECT_FLOAT_EQ(s.At("Snake/HeadAnchor").position().y, base + 0.5f);
    s.AsAfterThePortal();
  }
  EXPECT_EQ(s.gm().level, 16);
  EXPECT_EQ(Text(s, "UI/Game/Level"), "16");
  EXPECT_EQ(services.store.GetInt("level", 1), 16);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE("L" + std::to_string(i));
    EXPECT_TRUE(s.Find("Levels/L" + std::to_string(i)).activeSelf()) << "finished levels stay in place";
    EXPECT_FLOAT_EQ(s.At("Levels/L" + std::to_string(i)).position().y, bases[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(s.gm().finishHole.ptr(), &s.At("Levels/L0/FinalPlatform/Hole"));
  EXPECT_TRUE(s.Get<engine::Collider>("Levels/L0/FinalPlatform/Hole").enabled());
  EXPECT_TRUE(s.Get<engine::Collider>("Levels/L0/CheckPoint").enabled());
  EXPECT_FALSE(s.Get<engine::AnimationController>("Levels/L0/CheckPoint").GetBool("EnableCheckpoint"));
  EXPECT_EQ(s.MainColor("Levels/L0/CheckPoint/LeftPost/Flag/Light"), ColorF::Red());
  EXPECT_EQ(s.MainColor("Levels/L0/CheckPoint/RightPost/Flag/Light"), ColorF::Red());
}

TEST(LevelTransition, TheLargestLevelIsPlayedAgainOneLevelHigher) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  FlowScene s(WithFifteenTinyLevels());
  s.StoreLevel(kLargest);
  s.Start();
  s.AsAfterThePortal();
  s.CompleteLevel();

  ASSERT_EQ(s.events().size(), 2u);
  EXPECT_EQ(s.events()[0]["level"], "2147483647");
  EXPECT_EQ(s.events()[1]["level"], "2147483647");
  EXPECT_EQ(services.store.GetInt("level", 1), kLargest);
  EXPECT_EQ(Text(s, "UI/Game/Level"), "2147483647");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "2147483647");
  // The level number cannot grow without overflowing, so the index stays as well: (2147483647 - 1)
  // % 15 = 6. The same layout is raised by its own height plus 20.
  EXPECT_EQ(s.gm().levelNo, 6);
  EXPECT_FLOAT_EQ(s.At("Levels/L6").position().y, flow_test::TinyLevelHeight(6) + 20.0f);
}

// The state of the game at the moment of one store write, copied because the transition goes on to
// change it.
struct StoreWrite {
  int levelNo;
  float yOffset;
  bool nextLevelActive;
  nlohmann::json lastEvent;
};

TEST(LevelTransition, TheLevelIsStoredOncePerCompletedLevelBeforeTheNextLevelIsBuilt) {
  testing_support::TempDir data;
  FlowOptions options = WithFifteenTinyLevels();
  options.dataDir = data.path();
  FlowScene s(options);
  std::vector<StoreWrite> writes;
  testing_support::WatchedFileCalls calls;
  services.store.UseFileCalls(calls);
  // Each rename counts as one write of the store. The hook runs in the middle of LevelComplete, so
  // it sees which steps came before the write. An empty event list is recorded as a null json,
  // since back() needs at least one element.
  calls.beforeRename = [&] {
    const int next = (s.gm().levelNo + 1) % 15;
    writes.push_back({s.gm().levelNo, s.gm().yOffset, s.Find("Levels/L" + std::to_string(next)).activeSelf(),
                      s.events().empty() ? nlohmann::json() : s.events().back()});
  };
  s.Start();
  s.Tap();
  s.gm().GameOver();
  EXPECT_TRUE(writes.empty()) << "neither the start nor a failed run stores anything";

  s.AsAfterThePortal();
  s.CompleteLevel();
  s.AsAfterThePortal();
  s.CompleteLevel();
  ASSERT_EQ(writes.size(), 2u);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE("write " + std::to_string(i));
    EXPECT_EQ(writes[i].levelNo, static_cast<int>(i)) << "the finished level is still the current one";
    EXPECT_FALSE(writes[i].nextLevelActive);
    EXPECT_EQ(writes[i].lastEvent["event"], "level_finished") << "reported first, then stored";
  }
  EXPECT_EQ(writes[0].yOffset, 0.0f);
  EXPECT_EQ(writes[1].yOffset, flow_test::TinyLevelHeight(0) + 20.0f);
  // The store is shared beyond this test and the hook refers to local variables, so the system's
  // file calls are put back before those go away.
  services.store.UseFileCalls(engine::SystemFileCalls());

  // A second store opened on the same folder shows that the level reached the disk: 1 plus two
  // completions is 3.
  engine::PersistentStore reread;
  reread.Open(data.path());
  EXPECT_EQ(reread.GetInt("level", 1), 3);
}

TEST(LevelTransitionFault, AFinishedLevelWithoutAHeightMarkerStopsTheFirstStageThere) {
  FlowOptions options;
  options.edit = [](nlohmann::json& scene) {
    flow_test::SetLevels(
        scene, {{"levelflow/levels/no_height.json", "NoHeight"}, {"levelflow/levels/course_high.json", "CourseHigh"}});
  };
  FlowScene s(options);
  s.Start();
  s.Tap();
  s.AsAfterThePortal();
  testing::internal::CaptureStderr();
  s.gm().LevelComplete();
  // Runs past the 2 seconds at which the last stage would come, so the checks below also cover the
  // later stages.
  s.RunSeconds(2.5);
  // GoogleTest allows one stderr capture at a time, so it has to be ended even though the text is
  // not used.
  testing::internal::GetCapturedStderr();

  // Done before the fault: reported, stored, the screen hidden, the celebration started.
  ASSERT_EQ(s.events().size(), 2u);
  EXPECT_EQ(s.events()[1], kFinishedLevel1);
  EXPECT_EQ(services.store.GetInt("level", 1), 2);
  EXPECT_FALSE(s.Find("UI/Game").activeSelf());
  EXPECT_TRUE(s.Get<engine::AnimationController>("UI/LevelComplete").IsTriggerSet("ShowText"));
  // Nothing after it: no new level, no blend, no later stage.
  EXPECT_EQ(s.gm().yOffset, 0.0f);
  EXPECT_EQ(s.gm().levelNo, 0);
  EXPECT_FALSE(s.gm().gradientColoring);
  EXPECT_FALSE(s.Find("Levels/CourseHigh").activeSelf());
  EXPECT_EQ(s.follow().smoothSpeed, 0.125f);
  EXPECT_FALSE(s.pc().takeInput);
}

}  // namespace
