// The player's pause on a small scene, without a window: a press on the pause button is taken
// from the pointer and opens the card, a click on the card's Resume or the key closes it, and a
// scene whose pause button has no card to show pauses nothing (nothing would show how to resume).

#include <gtest/gtest.h>

#include <string>

#include "app/PlayerPause.h"
#include "engine/platform/PointerDevice.h"
#include "engine/scene/Scene.h"
#include "engine/services/Pointer.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

// A canvas of one unit per pixel: the pause button in the lower-left corner, and (when asked) the
// card over the whole screen with Resume in its middle.
std::string SceneText(bool withCard) {
  std::string text = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PauseButton"}]})";
  if (withCard) {
    text += R"(,
    {"name": "Card", "active": false, "components": [
      {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "PauseCard"}],
     "children": [{"name": "Resume", "components": [
       {"type": "RectLayout", "sizeDelta": [200, 200]}, {"type": "Image"},
       {"type": "Button", "target": "UI/Card", "method": "Resume"}]}]})";
  }
  return text + "]}]}";
}

TEST(PlayerPause, APressOnThePauseButtonOpensTheCardAndResumeOrTheKeyClosesIt) {
  SceneTestContext ctx;
  ctx.LoadSceneText(SceneText(true));
  engine::SceneObject& card = *ctx.scene().Find("UI/Card");
  engine::Pointer pointer;
  engine::PointerDevice device(pointer);
  app::PlayerPause pause(device);
  EXPECT_TRUE(pause.CanOpen());

  device.MouseDown({100, 100});
  EXPECT_TRUE(pause.open());
  EXPECT_TRUE(card.activeSelf()) << "shown at once";
  EXPECT_FALSE(pointer.pendingDown()) << "the pointer never saw the press";
  device.MouseUp({100, 100});
  EXPECT_TRUE(pause.open()) << "the pause button's lift is no click on the card";
  EXPECT_TRUE(pause.TakeChanged());
  EXPECT_FALSE(pause.TakeChanged()) << "once";

  device.MouseDown({540, 960});
  device.MouseUp({540, 960});
  EXPECT_FALSE(pause.open()) << "Resume";
  EXPECT_FALSE(card.activeSelf());
  EXPECT_FALSE(pointer.pendingDown());

  pause.Key();
  EXPECT_TRUE(pause.open());
  pause.Key();
  EXPECT_FALSE(pause.open());
}

TEST(PlayerPause, APauseButtonWithNoCardToShowPausesNothing) {
  SceneTestContext ctx;
  ctx.LoadSceneText(SceneText(false));
  engine::Pointer pointer;
  engine::PointerDevice device(pointer);
  app::PlayerPause pause(device);
  EXPECT_FALSE(pause.CanOpen());

  device.MouseDown({100, 100});
  EXPECT_FALSE(pause.open());
  EXPECT_TRUE(pointer.pendingDown()) << "the press is the pointer's, as any press";
  device.MouseUp({100, 100});
  pause.Key();
  EXPECT_FALSE(pause.open());
}

}  // namespace
