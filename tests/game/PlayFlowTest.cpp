#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FlowScene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

using namespace snake;

namespace {
using engine::services;
using flow_test::FlowScene;

bool Shown(const FlowScene& s, const std::string& path) {
  return s.Find(path).activeInHierarchy();
}

TEST(FirstTap, APressOnTheStartScreenStartsPlayOnce) {
  FlowScene s;
  s.Start();
  ASSERT_TRUE(Shown(s, "UI/Main"));
  ASSERT_FALSE(Shown(s, "UI/Game"));
  s.Tap();

  ASSERT_EQ(s.events().size(), 1u);
  EXPECT_EQ(s.events()[0], (nlohmann::json{{"event", "level_started"}, {"level", "1"}}));
  EXPECT_FALSE(Shown(s, "UI/Main"));
  EXPECT_TRUE(Shown(s, "UI/Game"));
  s.Tap();
  EXPECT_EQ(s.events().size(), 1u) << "the start screen is gone, so a later press starts nothing";
}

TEST(FirstTap, NeitherAPressWhileTheStartScreenIsHiddenNorAHeldFingerStartsPlay) {
  FlowScene s;
  s.Start();
  // Hidden through its parent: active itself, but not in the hierarchy.
  s.Find("UI").SetActive(false);
  s.ctx.pointer().Press({540, 600});
  s.ctx.RunFrames(2);
  EXPECT_TRUE(s.events().empty());

  s.Find("UI").SetActive(true);
  s.ctx.RunFrames(3);  // the finger is still down from the earlier press
  EXPECT_TRUE(s.events().empty());
  EXPECT_TRUE(Shown(s, "UI/Main"));
  EXPECT_FALSE(Shown(s, "UI/Game"));

  s.ctx.pointer().Release();
  s.ctx.RunFrame();
  s.Tap();
  EXPECT_EQ(s.events().size(), 1u) << "a fresh press on the shown start screen does start play";
}

struct BarCase {
  const char* name;
  float headY;  // world height of the head in CourseLow, whose base is at 0 and finish hole at 4
  float fill;
};
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgressBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBar, MeasuresTheHeadBetweenTheBaseAndTheFinishHole) {
  FlowScene s;
  s.Start();  // the start screen is still shown: the bar is measured whatever the screen
  s.AsAfterThePortal();
  s.At("Snake/HeadAnchor/Head").SetPosition({6.0f, GetParam().headY, 0.0f});  // clear of the gates and the portal
  s.ctx.RunFrame();
  EXPECT_FLOAT_EQ(s.Get<engine::Image>("UI/Game/Bar").fillAmount(), GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(Heights, ProgressBar,
                         ::testing::Values(BarCase{"BelowTheBase", -3.0f, 0.0f}, BarCase{"AtTheBase", 0.0f, 0.0f},
                                           BarCase{"Quarter", 1.0f, 0.25f}, BarCase{"AtTheHole", 4.0f, 1.0f},
                                           BarCase{"AboveTheHole", 9.0f, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ProgressBar, AFinishHoleAtTheLevelBaseStillGivesAFiniteFill) {
  struct Case {
    float headY;
    float fill;
    const char* what;
  };
  // The divisor is zero: any height above fills the bar, any below empties it, and level with
  // both (nought over nought) shows it empty.
  for (const Case& c : {Case{0.5f, 1.0f, "above"}, Case{-0.5f, 0.0f, "below"}, Case{0.0f, 0.0f, "level with it"}}) {
    SCOPED_TRACE(c.what);
    FlowScene s;
    s.Start();
    s.AsAfterThePortal();
    s.At("Levels/CourseLow/FinalPlatform/FinishPortal").SetPosition({-20.0f, 0.0f, 0.0f});
    s.At("Snake/HeadAnchor/Head").SetPosition({6.0f, c.headY, 0.0f});
    s.ctx.RunFrame();
    EXPECT_EQ(s.Get<engine::Image>("UI/Game/Bar").fillAmount(), c.fill);
  }
}

TEST(GameOver, ReportsTheFailedLevelSwapsTheScreensAndKeepsTheStoredLevel) {
  FlowScene s;
  s.StoreLevel(2);
  s.Start();
  s.Tap();
  s.gm().GameOver();

  ASSERT_EQ(s.events().size(), 2u);
  EXPECT_EQ(s.events()[1],
            (nlohmann::json{{"event", "level_finished"}, {"completed", false}, {"score", 0}, {"level", "2"}}));
  EXPECT_FALSE(Shown(s, "UI/Game"));
  EXPECT_TRUE(Shown(s, "UI/GameOver"));
  EXPECT_EQ(services.store.GetInt("level", 1), 2);
}

TEST(LoadScene, TheRetryControlBringsBackTheStartScreenWithFreshComponentsAtTheStoredLevel) {
  FlowScene s;
  s.Start();
  s.Tap();
  s.AsAfterThePortal();
  s.CompleteLevel();  // now at level 2, stacked above the first course
  ASSERT_EQ(s.gm().level, 2);
  ASSERT_GT(s.gm().yOffset, 0.0f);
  ASSERT_EQ(s.follow().smoothSpeed, 1.0f);
  s.gm().GameOver();
  const int loadsBefore = services.scenes.loadsDone();

  s.Get<engine::Button>("UI/GameOver/Retry").Click();
  s.ctx.RunFrames(2);  // the load at the end of the first frame, the new level's setup in the next

  ASSERT_EQ(services.scenes.loadsDone(), loadsBefore + 1);
  const game::GameManager& gm = s.gm();
  EXPECT_EQ(&gm.object().scene(), &s.ctx.scene()) << "a new game manager, in the new scene";
  EXPECT_TRUE(Shown(s, "UI/Main"));
  EXPECT_FALSE(Shown(s, "UI/Game"));
  EXPECT_FALSE(Shown(s, "UI/GameOver"));
  EXPECT_EQ(gm.level, 2);
  EXPECT_EQ(gm.levelNo, 1);
  EXPECT_EQ(gm.yOffset, 0.0f);
  EXPECT_FALSE(gm.gradientColoring);
  EXPECT_EQ(gm.colorTime, 0.0f);
  for (ColorF field : {gm.oldTopCol, gm.oldMidCol, gm.oldBotCol, gm.newTopCol, gm.newMidCol, gm.newBotCol}) {
    EXPECT_EQ(field, ColorF{});
  }
  EXPECT_EQ(s.Get<engine::TextLabel>("UI/Game/Level").text(), "2");
  EXPECT_EQ(s.Get<engine::TextLabel>("UI/Game/Next").text(), "3");
  EXPECT_FALSE(s.Find("Levels/CourseLow").activeSelf());
  EXPECT_TRUE(s.Find("Levels/CourseHigh").activeSelf());
  EXPECT_EQ(s.At("Levels/CourseHigh").position(), (Vec3{0, 0, 0})) << "played first, it stays where it was authored";
  EXPECT_EQ(s.follow().smoothSpeed, 0.125f) << "the camera is back to its authored stiffness";
  EXPECT_EQ(s.events().size(), 4u) << "no event until the next tap";
}

}  // namespace
