// The built-in player frame by frame on the real game, with the finger taken from it for a while:
// after a burst it taps Retry and plays the reloaded scene as a new one.

#include <gtest/gtest.h>

#include <functional>

#include "GameRun.h"
#include "autoplay/Autoplayer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::services;

bool Shown(const engine::SceneObject* screen) {
  return screen && screen->activeInHierarchy();
}

bool RunUntil(harness::GameRun& run, const std::function<bool()>& done, int maxFrames) {
  for (int f = 0; f < maxFrames; ++f) {
    if (done()) return true;
    run.RunFrame();
  }
  return done();
}

// The reloaded scene may well be built where the old one stood: the player must not take the
// new scene for the old one, with the old level's plan and colliders.
TEST(Autoplayer, AfterABurstAndRetryItPlaysTheReloadedSceneAfresh) {
  testing_support::TempDir data;
  harness::GameRunSettings settings;
  settings.dataDir = data.path();
  harness::GameRun run(settings);
  autoplay::Autoplayer player(2);
  auto byThePlayer = [&](engine::Pointer& p) { player.Feed(p); };
  run.SetPointerFeed(byThePlayer);
  ASSERT_TRUE(RunUntil(
      run, [&] { return Shown(game::GameManager::ins->gameScreen.ptr()); }, 120));
  for (int f = 0; f < 90; ++f) run.RunFrame();  // it has planned the first level and is under way

  // Someone else takes the finger and steers on until the snake bursts.
  const Vec2 anchor{540.0f, 600.0f};
  int steered = 0;
  run.SetPointerFeed([&](engine::Pointer& p) {
    if (steered++ == 0) p.Press(anchor);
    p.MoveTo(anchor + Vec2{-300.0f, 0.0f});
  });
  ASSERT_TRUE(RunUntil(
      run, [&] { return Shown(game::GameManager::ins->gameOverScreen.ptr()); }, 600));
  const int loads = services.scenes.loadsDone();
  ASSERT_GT(player.heat(), 0.1f) << "it was steering when the finger was taken";

  // The player reads the game-over screen and taps Retry; the reloaded snake is calm.
  run.SetPointerFeed(byThePlayer);
  ASSERT_TRUE(RunUntil(
      run, [&] { return services.scenes.loadsDone() > loads; }, 120));
  run.RunFrame();
  EXPECT_EQ(player.heat(), 0.0f) << "it knows the scene was loaded again";

  // Then it plays both levels from the start.
  ASSERT_TRUE(RunUntil(
      run, [&] { return player.finished() || player.gaveUp(); }, 2 * 60 * 150));

  EXPECT_TRUE(player.finished());
  EXPECT_EQ(services.scenes.loadsDone(), loads + 1) << "one reload, from the Retry button";
  EXPECT_EQ(run.levelsFailed(), 1);
  EXPECT_EQ(run.levelsCompleted(), 2);
}

// A portal stops taking the snake in once entered, and from then on the snake neither heats nor
// cools: the player's estimate of the heat stands still from that very frame, even when nothing
// but the portal's collider changed since it last looked.
TEST(Autoplayer, HoldsItsHeatFromTheFrameTheLevelsPortalIsSwitchedOff) {
  testing_support::TempDir data;
  harness::GameRunSettings settings;
  settings.dataDir = data.path();
  harness::GameRun run(settings);
  autoplay::Autoplayer player(1);
  run.SetPointerFeed([&](engine::Pointer& p) { player.Feed(p); });
  ASSERT_TRUE(RunUntil(
      run, [&] { return Shown(game::GameManager::ins->gameScreen.ptr()); }, 120));
  ASSERT_TRUE(RunUntil(
      run, [&] { return player.heat() > 0.05f; }, 600))
      << "it steers up the first level";
  const float before = player.heat();
  run.RunFrame();
  ASSERT_NE(player.heat(), before) << "heating or cooling while it plays";

  engine::SceneObject* level = game::GameManager::ins->levels[0].ptr();
  ASSERT_NE(level, nullptr);
  engine::Collider* portal = nullptr;
  for (engine::Transform* child : level->transform().children()) {
    if (child->object().name() == "FinalPlatform" && child->childCount() > 0)
      portal = child->GetChild(0).object().GetComponent<engine::Collider>();
  }
  ASSERT_NE(portal, nullptr);
  portal->SetEnabled(false);
  const float entered = player.heat();
  for (int f = 0; f < 5; ++f) {
    run.RunFrame();
    EXPECT_EQ(player.heat(), entered) << "frame " << f;
  }
}

}  // namespace
