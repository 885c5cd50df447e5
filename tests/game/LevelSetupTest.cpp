/*
 * Checks what the first frame does to a level: which layout it activates, the texts, platform and
 * sky colours, checkpoints and the finish hole. Each test builds a FlowScene, prepares stored
 * levels and object states, calls Start() and then compares. The preparation has to come before
 * Start(), because the setup runs inside that frame. Objects are first put into a state the setup
 * should change, or should leave alone, so that the comparison can tell the two apart. The fault
 * tests also capture stderr, where the faults are reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "FlowScene.h"
#include "engine/fx/AnimationController.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/Services.h"
#include "engine/ui/TextLabel.h"

using namespace snake;

namespace {
using engine::services;
using flow_test::FlowOptions;
using flow_test::FlowScene;
using flow_test::HueOf;

constexpr float kColourTolerance = 1e-5f;
// Both paths are appended to a checkpoint's own path, hence the leading slash.
constexpr const char* kLeftLight = "/LeftPost/Flag/Light";
constexpr const char* kRightLight = "/RightPost/Flag/Light";

void ExpectColourNear(ColorF actual, ColorF expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, kColourTolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, kColourTolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, kColourTolerance) << what;
  EXPECT_NEAR(actual.a, expected.a, kColourTolerance) << what;
}

std::string Text(const FlowScene& s, const std::string& path) {
  return s.Get<engine::TextLabel>(path).text();
}

FlowOptions WithLevels(std::vector<flow_test::LevelEntry> levels) {
  FlowOptions options;
  // The list is captured by value because the edit runs later, in the FlowScene constructor, when
  // this function's parameter is gone.
  options.edit = [levels](nlohmann::json& scene) { flow_test::SetLevels(scene, levels); };
  return options;
}

FlowOptions WithFirstLevel(const std::string& prefab, const std::string& name) {
  // With nothing stored, level 1 picks index 0, so the layout under test goes first. CourseHigh
  // keeps the list at two entries.
  return WithLevels({{prefab, name}, {"levelflow/levels/course_high.json", "CourseHigh"}});
}

// Puts a checkpoint in the state the snake leaves behind: collider off, flag raised, lights green.
void AsPassed(FlowScene& s, const std::string& checkpoint) {
  s.Get<engine::Collider>(checkpoint).SetEnabled(false);
  s.Get<engine::AnimationController>(checkpoint).SetBool("EnableCheckpoint", true);
  s.PaintMain(checkpoint + kLeftLight, ColorF::Green());
  s.PaintMain(checkpoint + kRightLight, ColorF::Green());
}

// Each value is the opposite of what AsPassed sets, so a setup that skipped the checkpoint fails
// all four. The colours are compared exactly, since they are assigned and not computed.
void ExpectArmed(const FlowScene& s, const std::string& checkpoint) {
  EXPECT_TRUE(s.Get<engine::Collider>(checkpoint).enabled()) << checkpoint;
  EXPECT_FALSE(s.Get<engine::AnimationController>(checkpoint).GetBool("EnableCheckpoint")) << checkpoint;
  EXPECT_EQ(s.MainColor(checkpoint + kLeftLight), ColorF::Red()) << checkpoint;
  EXPECT_EQ(s.MainColor(checkpoint + kRightLight), ColorF::Red()) << checkpoint;
}

TEST(LevelSetup, WithNothingStoredLevelOneIsShownOnTheFirstLayout) {
  FlowScene s;
  EXPECT_EQ(services.targetFrameRate, 60);
  // Checked before Start(): the manager registers itself while the scene loads, not in the first
  // frame.
  EXPECT_EQ(&s.gm(), s.Find("GameManager").GetComponent<game::GameManager>());
  s.Start();

  EXPECT_EQ(s.gm().level, 1);
  EXPECT_EQ(s.gm().levelNo, 0);
  EXPECT_EQ(Text(s, "UI/Game/Level"), "1");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "2");
  EXPECT_TRUE(s.Find("Levels/CourseLow").activeSelf());
  EXPECT_FALSE(s.Find("Levels/CourseHigh").activeSelf());
  EXPECT_EQ(s.gm().finishHole.ptr(), &s.At("Levels/CourseLow/FinalPlatform/FinishPortal"));
  EXPECT_FALSE(services.store.HasKey("level")) << "setting up reads the store, it never writes it";
}

struct IndexCase {
  const char* name;
  std::int32_t level;
  std::int32_t index;  // a negative index activates nothing
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IndexCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelIndex, TheStoredLevelPicksTheLayoutToActivate) {
  const IndexCase& c = GetParam();
  // Fifteen layouts give each index from 0 to 14 a real object to activate, so only the negative
  // cases end in a fault.
  FlowScene s(WithLevels(flow_test::FifteenTinyLevels()));
  s.StoreLevel(c.level);
  testing::internal::CaptureStderr();  // a negative index is an authoring fault, reported there
  s.Start();
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(s.gm().levelNo, c.index);
  EXPECT_EQ(game::GameManager::LevelIndex(c.level), c.index);
  // For a negative index the comparison with i is false throughout, so the loop then demands that
  // all fifteen layouts are inactive.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(s.Find("Levels/L" + std::to_string(i)).activeSelf(), i == c.index) << "L" << i;
  EXPECT_EQ(Text(s, "UI/Game/Level"), std::to_string(c.level));
}

// The expected indices follow a remainder by 15 that keeps its sign, less one, with a remainder of
// 0 giving 14. So 16 leaves 1 and gives 0, while 30 and 0 leave 0 and give 14. Both -1 and -16
// leave -1 and give -2. The largest value leaves 7 and gives 6; the smallest leaves -8 and gives
// -9.
INSTANTIATE_TEST_SUITE_P(Levels, LevelIndex,
                         ::testing::Values(IndexCase{"One", 1, 0}, IndexCase{"Two", 2, 1}, IndexCase{"Fifteen", 15, 14},
                                           IndexCase{"Sixteen", 16, 0}, IndexCase{"Thirty", 30, 14},
                                           IndexCase{"ThirtyOne", 31, 0}, IndexCase{"Zero", 0, 14},
                                           IndexCase{"MinusOne", -1, -2}, IndexCase{"MinusSixteen", -16, -2},
                                           IndexCase{"Largest", std::numeric_limits<std::int32_t>::max(), 6},
                                           IndexCase{"Smallest", std::numeric_limits<std::int32_t>::min(), -9}),
                         [](const auto& param) { return std::string(param.param.name); });

// One more than this level does not fit in 32 bits, so the next level's text has to stay at the
// maximum instead of wrapping to a negative number.
TEST(LevelSetup, TheLargestLevelShowsItselfAsTheNextLevelToo) {
  FlowScene s(WithLevels(flow_test::FifteenTinyLevels()));
  s.StoreLevel(std::numeric_limits<std::int32_t>::max());
  s.Start();
  EXPECT_EQ(Text(s, "UI/Game/Level"), "2147483647");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "2147483647");
}

TEST(LevelSetup, OnlyDirectChildrenAreColouredAndArmedAndAChildMayBeBothFinishAndCheckpoint) {
  FlowScene s(WithFirstLevel("levelflow/levels/odd_children.json", "Odd"));
  const std::string level = "Levels/Odd";
  // Green marks platforms the setup has not touched: the two direct children must lose it and the
  // nested one must keep it.
  for (const char* platform : {"/Ground", "/Roof", "/Group/NestedPlatform"})
    s.PaintMain(level + platform, ColorF::Green());
  AsPassed(s, level + "/Group/NestedCheckPoint");
  AsPassed(s, level + "/FinalPlatform");
  // Switched off here so that finding it enabled after Start() proves the setup did it.
  s.Get<engine::Collider>(level + "/FinalPlatform/Hole").SetEnabled(false);
  s.Start();

  const ColorF platform = s.MainColor(level + "/Ground");
  EXPECT_NE(platform, ColorF::Green());
  EXPECT_EQ(s.MainColor(level + "/Roof"), platform) << "the walk goes on past the finish";
  EXPECT_EQ(s.MainColor(level + "/Group/NestedPlatform"), ColorF::Green());

  const std::string nested = level + "/Group/NestedCheckPoint";
  // Still exactly as AsPassed left it, because this checkpoint sits one level too deep for the
  // walk.
  EXPECT_FALSE(s.Get<engine::Collider>(nested).enabled());
  EXPECT_TRUE(s.Get<engine::AnimationController>(nested).GetBool("EnableCheckpoint"));
  EXPECT_EQ(s.MainColor(nested + kLeftLight), ColorF::Green());
  EXPECT_EQ(s.MainColor(nested + kRightLight), ColorF::Green());

  // Named "FinalPlatform" and tagged "CheckPoint": the finish hole and a re-armed gate.
  EXPECT_EQ(s.gm().finishHole.ptr(), &s.At(level + "/FinalPlatform/Hole"));
  EXPECT_TRUE(s.Get<engine::Collider>(level + "/FinalPlatform/Hole").enabled());
  ExpectArmed(s, level + "/FinalPlatform");
}

class PlatformColour : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PlatformColour, EveryPlatformGetsTheLevelColourAndTheIndicatorsTurnRed) {
  FlowOptions options;
  options.seed = GetParam();
  FlowScene s(options);
  const std::string level = "Levels/CourseLow";
  AsPassed(s, level + "/CheckPoint");
  s.Start();

  // The hue depends on the seed, so the ground serves as the reference and the other platforms are
  // compared with it.
  const ColorF ground = s.MainColor(level + "/Ground");
  EXPECT_EQ(s.MainColor(level + "/Ledge"), ground);
  EXPECT_EQ(s.MainColor(level + "/FinalPlatform"), ground) << "a platform that is also the finish";
  // Rebuilding the colour from its own hue checks saturation 0.3 and value 0.9 without knowing the
  // hue. The largest channel must then be 0.9 and the smallest 0.9 * (1 - 0.3) = 0.63, which the
  // next two lines check directly.
  ExpectColourNear(ground, HsvToRgb(HueOf(ground), 0.3f, 0.9f), "platform colour");
  EXPECT_NEAR(std::max({ground.r, ground.g, ground.b}), 0.9f, kColourTolerance);
  EXPECT_NEAR(std::min({ground.r, ground.g, ground.b}), 0.9f * 0.7f, kColourTolerance);
  ExpectArmed(s, level + "/CheckPoint");
  // Own instances only: the shared asset and a platform below a child keep their colour.
  EXPECT_EQ(s.Get<engine::MeshRenderer>(level + "/Ground").sharedMaterial->color(), ColorF::White());
  EXPECT_EQ(s.MainColor(level + "/FinalPlatform/Slab"), ColorF::White());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlatformColour, ::testing::Values(1u, 2u, 3u, 7u, 11u, 19u, 42u, 1234u));

// Hues wrap at 1, so a plain difference is wrong near red: 0.98 and 0.02 differ by 0.96 but lie
// only 0.04 apart.
float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 1.0f - d);  // round the colour circle
}

TEST(LevelSetup, TheLevelHueComesFromTheWholeCircleAndTheSkySharesIt) {
  int quarters[4] = {};
  for (std::uint32_t seed = 1; seed <= 48; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    FlowOptions options;
    options.seed = seed;
    FlowScene s(options);
    s.Start();
    const float h = HueOf(s.MainColor("Levels/CourseLow/Ground"));
    // These two must be ASSERTs: the hue becomes an array index below, and only a value in [0, 1)
    // maps to 0 to 3. A hue of 0.6, for example, counts in quarter 2.
    ASSERT_GE(h, 0.0f);
    ASSERT_LT(h, 1.0f);
    ++quarters[static_cast<int>(h * 4.0f)];
    const flow_test::Sky sky = flow_test::SkyOf(s.gm());
    // Looser than the colour tolerance because the sky is pale. At saturation 0.05 and value 0.9
    // the channels span only 0.045, and HueOf divides by that span, which magnifies rounding
    // errors.
    for (ColorF colour : {sky.top, sky.middle, sky.bottom}) EXPECT_LT(HueDistance(HueOf(colour), h), 1e-3f);
  }
  for (int q = 0; q < 4; ++q) EXPECT_GT(quarters[q], 0) << "no hue in quarter " << q << " of the circle";
}

TEST(LevelSetup, AtSceneStartTheSkyIsColouredAtOnceAndTheBlendFieldsStayZero) {
  FlowScene s;
  s.Start();
  const float h = HueOf(s.MainColor("Levels/CourseLow/Ground"));
  const flow_test::Sky sky = flow_test::SkyOf(s.gm());
  // The three bands share the platform's hue and value and differ only in saturation, which rises
  // from top to bottom.
  ExpectColourNear(sky.top, HsvToRgb(h, 0.05f, 0.9f), "top");
  ExpectColourNear(sky.middle, HsvToRgb(h, 0.1f, 0.9f), "middle");
  ExpectColourNear(sky.bottom, HsvToRgb(h, 0.15f, 0.9f), "bottom");
  const game::GameManager& gm = s.gm();
  // The sky already has its final colours after one frame, so none of the six blend colours may
  // have been filled in and no blend may be running.
  for (ColorF field : {gm.oldTopCol, gm.oldMidCol, gm.oldBotCol, gm.newTopCol, gm.newMidCol, gm.newBotCol}) {
    EXPECT_EQ(field, ColorF{});
  }
  EXPECT_FALSE(gm.gradientColoring);
  EXPECT_EQ(gm.colorTime, 0.0f);
}

// ---- Authoring faults: the setup stops at the faulting step; what it did before stays. ----------

TEST(LevelSetupFault, ANegativeStoredLevelShowsTheTextsAndActivatesNothing) {
  FlowScene s;
  // Read before Start(), as the reference that shows the fault stopped the setup before it reached
  // the sky.
  const flow_test::Sky authored = flow_test::SkyOf(s.gm());
  s.StoreLevel(-3);
  testing::internal::CaptureStderr();
  s.Start();
  const std::string reported = testing::internal::GetCapturedStderr();

  // The texts are written before the layout is looked up, so they appear despite the fault: -3,
  // and -3 + 1 = -2.
  EXPECT_EQ(Text(s, "UI/Game/Level"), "-3");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "-2");
  EXPECT_FALSE(s.Find("Levels/CourseLow").activeSelf());
  EXPECT_FALSE(s.Find("Levels/CourseHigh").activeSelf());
  EXPECT_EQ(s.gm().finishHole.ptr(), nullptr);
  EXPECT_EQ(flow_test::SkyOf(s.gm()).top, authored.top) << "the sky comes after the level object";
  // Looks for one word of the report only, so the rest of the message can be reworded without
  // breaking this test.
  EXPECT_NE(reported.find("outside"), std::string::npos) << reported;
  EXPECT_GE(engine::services.faults.count(), 1);
}

TEST(LevelSetupFault, ALevelBeyondAShortListShowsTheTextsAndActivatesNothing) {
  FlowScene s;  // two layouts only
  // Level 7 stands for index 6, which is valid among fifteen layouts but past the end of the two
  // here.
  s.StoreLevel(7);
  testing::internal::CaptureStderr();
  s.Start();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Text(s, "UI/Game/Level"), "7");
  EXPECT_EQ(Text(s, "UI/Game/Next"), "8");
  EXPECT_FALSE(s.Find("Levels/CourseLow").activeSelf());
  EXPECT_FALSE(s.Find("Levels/CourseHigh").activeSelf());
}

TEST(LevelSetupFault, ACheckpointWithoutItsSecondIndicatorStopsTheWalkThere) {
  FlowScene s(WithFirstLevel("levelflow/levels/broken_checkpoint.json", "Broken"));
  const std::string level = "Levels/Broken";
  // Set up by hand because AsPassed and ExpectArmed also reach for the right light, and Find
  // throws when an object is missing.
  s.PaintMain(level + "/CheckPoint" + kLeftLight, ColorF::Green());
  s.Get<engine::Collider>(level + "/CheckPoint").SetEnabled(false);
  s.Get<engine::AnimationController>(level + "/CheckPoint").SetBool("EnableCheckpoint", true);
  s.Get<engine::Collider>(level + "/FinalPlatform/Hole").SetEnabled(false);
  testing::internal::CaptureStderr();
  s.Start();
  testing::internal::GetCapturedStderr();

  EXPECT_TRUE(s.Find(level).activeSelf());
  EXPECT_NE(s.MainColor(level + "/Ground"), ColorF::White()) << "coloured before the fault";
  // The collider, the flag and the left light are all reset before the missing right light stops
  // the walk, and those changes are not rolled back.
  EXPECT_TRUE(s.Get<engine::Collider>(level + "/CheckPoint").enabled());
  EXPECT_FALSE(s.Get<engine::AnimationController>(level + "/CheckPoint").GetBool("EnableCheckpoint"));
  EXPECT_EQ(s.MainColor(level + "/CheckPoint" + kLeftLight), ColorF::Red());
  // Nothing after the faulting child is reached.
  EXPECT_EQ(s.MainColor(level + "/Roof"), ColorF::White());
  // The finish platform comes after the faulting checkpoint, so its hole is neither recorded nor
  // switched back on.
  EXPECT_EQ(s.gm().finishHole.ptr(), nullptr);
  EXPECT_FALSE(s.Get<engine::Collider>(level + "/FinalPlatform/Hole").enabled());
}

}  // namespace
