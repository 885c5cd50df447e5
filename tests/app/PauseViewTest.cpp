// While the window holds the game paused, the scene's pause overlays are shown over a still frame,
// drawn once as the pause begins and again after a resize; they are gone before play goes on. While
// the player's pause card is what is shown, the overlays are not.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/PauseView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

// Paused starts inactive, so its Label can reach the draw list only after something activates the
// parent. Game is active throughout and stands for the picture beneath the overlay.
const char* const kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Game", "components": [{"type": "RectLayout"}, {"type": "Image"}]},
    {"name": "Paused", "active": false, "components": [{"type": "RectLayout"}, {"type": "Image"}, {"type": "PauseOverlay"}],
     "children": [{"name": "Label", "components": [{"type": "RectLayout"}, {"type": "TextLabel", "text": "Paused"}]}]}]}]})";

// Collects the draw list afresh on each call, so the answer follows the scene's present state. A
// path that finds nothing gives null, which matches no drawn graphic: the result is false, so a
// mistyped path would satisfy an EXPECT_FALSE.
bool Drawn(engine::Scene& scene, const char* path) {
  const std::vector<engine::Graphic*> drawn = engine::CollectUiDrawList(scene);
  engine::SceneObject* object = scene.Find(path);
  return std::any_of(drawn.begin(), drawn.end(), [&](engine::Graphic* g) { return &g->object() == object; });
}

TEST(PauseView, ShowsThePauseOverlaysOverAStillFrameUntilPlayGoesOn) {
  SceneTestContext ctx;
  ctx.LoadSceneText(kScene);
  engine::Scene& scene = ctx.scene();
  app::PauseView view;
  ASSERT_FALSE(Drawn(scene, "UI/Paused/Label"));

  EXPECT_TRUE(view.WhilePaused(&scene, false)) << "the pause begins: draw it";
  EXPECT_TRUE(Drawn(scene, "UI/Paused/Label"));
  EXPECT_TRUE(Drawn(scene, "UI/Game")) << "over the game as it was";
  // Same arguments as the first call, which returned true: only what the view remembers between
  // calls makes the answer differ, so the order of these calls matters.
  EXPECT_FALSE(view.WhilePaused(&scene, false)) << "nothing changed: the picture stands";
  EXPECT_TRUE(view.WhilePaused(&scene, true)) << "a resize needs the picture again";
  EXPECT_TRUE(Drawn(scene, "UI/Paused/Label"));

  // Resume has to hide the overlays and also forget that the pause was drawn, or the next call
  // would return false.
  view.Resume(&scene);
  EXPECT_FALSE(Drawn(scene, "UI/Paused/Label"));
  EXPECT_TRUE(view.WhilePaused(&scene, false)) << "a second pause is drawn again";
  EXPECT_TRUE(Drawn(scene, "UI/Paused/Label"));
}

TEST(PauseView, WithoutASceneThereIsNothingToDraw) {
  app::PauseView view;
  // Passing true, which asks for a redraw when there is a scene, shows that the missing scene
  // decides.
  EXPECT_FALSE(view.WhilePaused(nullptr, true));
  view.Resume(nullptr);
  EXPECT_FALSE(view.showing());
}

TEST(PauseView, ThePlayersCardShowsWithoutTheOverlaysAndASwitchBetweenThemIsDrawn) {
  SceneTestContext ctx;
  ctx.LoadSceneText(kScene);
  engine::Scene& scene = ctx.scene();
  app::PauseView view;
  using Shows = app::PauseView::Shows;

  EXPECT_TRUE(view.WhilePaused(&scene, false, Shows::Card));
  EXPECT_FALSE(Drawn(scene, "UI/Paused/Label")) << "the card is the pause the player chose";
  EXPECT_FALSE(view.WhilePaused(&scene, false, Shows::Card));
  EXPECT_TRUE(view.WhilePaused(&scene, true, Shows::Card)) << "the card changed: draw it again";
  // The flag is false here, so the change from Card to Overlays alone must cause the redraw.
  EXPECT_TRUE(view.WhilePaused(&scene, false, Shows::Overlays)) << "from the card to the overlays";
  EXPECT_TRUE(Drawn(scene, "UI/Paused/Label"));
  // The way back has no Resume in between: WhilePaused itself must hide the overlays it showed.
  EXPECT_TRUE(view.WhilePaused(&scene, false, Shows::Card));
  EXPECT_FALSE(Drawn(scene, "UI/Paused/Label"));
}

}  // namespace
