// The level-complete banner fades with its shadow: a shadow is not tinted, so without the fade a
// fading ribbon shows its whole shadow through it.

#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "game/GameManager.h"
#include "widgets/RoundedRect.h"
#include "widgets/ShadowFade.h"

using namespace snake;

namespace {
using content_test::GameRun;

TEST(ShadowFade, TheShadowFollowsTheTintAlphaSquared) {
  struct Case {
    float tint, shadow;
  } const cases[] = {{1.0f, 0.4f}, {0.5f, 0.1f}, {0.0f, 0.0f}, {-0.2f, 0.0f}, {1.5f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tint alpha " + std::to_string(c.tint));
    EXPECT_FLOAT_EQ(game::ShadowFade::FadedShadowAlpha(0.4f, c.tint), c.shadow);
  }
}

TEST(ShadowFade, TheRibbonsShadowFadesWithItAndIsWholeAgainAtTheNextBanner) {
  GameRun run;
  run.Frames(2);
  run.Tap({540, 1500});
  run.Frames(3);
  const game::RoundedRect& ribbon = *run.Find("UI/LevelComplete/Ribbon").GetComponent<game::RoundedRect>();
  const float authored = ribbon.shadowColor.a;
  ASSERT_GT(authored, 0.0f);
  run.manager().LevelComplete();
  run.Frames(105);  // 1.75 s into the banner: half faded
  ASSERT_GT(ribbon.color().a, 0.2f);
  ASSERT_LT(ribbon.color().a, 0.8f);
  EXPECT_FLOAT_EQ(ribbon.shadowColor.a, authored * ribbon.color().a * ribbon.color().a);
  run.Frames(60);
  ASSERT_EQ(ribbon.color().a, 0.0f) << "faded out";
  EXPECT_EQ(ribbon.shadowColor.a, 0.0f);
  run.Frames(60);  // the transition has handed back play
  run.manager().LevelComplete();
  run.Frames(2);
  EXPECT_EQ(ribbon.shadowColor.a, authored);
}

}  // namespace
