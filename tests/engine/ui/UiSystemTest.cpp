/*
 * Checks the path from scene to click: which graphics are drawn and in what order, which of them
 * takes a hit at a point, and how a button turns pointer input into a call on another object. Hits
 * go to the graphic drawn last at the point, so the hit tests rest on the order the draw list
 * tests establish. Button tests feed a pointer and run frames, because presses and releases take
 * effect when a frame runs. Counter stands at the end of the path and records whether the call
 * arrived.
 */
#include <gtest/gtest.h>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::Button;
using engine::Graphic;
using engine::Image;
using engine::RectLayout;
using testing_support::SceneTestContext;

// Takes hits only on the right half of its rectangle, like a shape with a cut-out.
class RightHalfOnly : public Image {
 public:
  bool IsRaycastLocationValid(Vec2 screenPoint, const engine::Camera*) override {
    Vec2 local;
    // local is read only when the conversion succeeds. It is measured from the pivot, the centre
    // of these boxes, so x = 0 divides the box in halves.
    return rectLayout().ScreenToLocal(screenPoint, local) && local.x >= 0.0f;
  }
};

// What a button calls.
class Counter : public engine::Component {
 public:
  int count = 0;
  void Count() { ++count; }
};

// After the test's context is made: each context starts from the program's own types.
void RegisterCounter() {
  // These strings are what scene files and buttons refer to: the first as a component type, the
  // second as the method to call.
  engine::services.types.Register<Counter>("Counter").Method("Count", &Counter::Count);
}

engine::SceneObject& MakeCanvas(SceneTestContext& ctx, const char* name, int sortOrder = 0) {
  auto& object = ctx.Create(name);
  object.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return object;
}

// A 200 x 200 box centred at (x, y) on the 1080 x 1920 canvas (one canvas unit is one pixel).
template <class G = Image>
G& MakeBox(SceneTestContext& ctx, engine::SceneObject& parent, const char* name, Vec2 centre = {540, 960}) {
  auto& object = ctx.Create(name, &parent);
  auto& layout = object.AddComponent<RectLayout>();
  // Both anchors sit in the parent's lower-left corner, so centre counts from there. Under another
  // box it is relative to that box: a child left at the default (540, 960) in a box whose corner
  // is (440, 860) is centred at (980, 1820).
  layout.anchorMin = layout.anchorMax = {0, 0};
  layout.anchoredPosition = centre;
  layout.sizeDelta = {200, 200};
  return object.AddComponent<G>();
}

std::vector<std::string> Names(const std::vector<Graphic*>& list) {
  std::vector<std::string> names;
  for (Graphic* g : list) names.push_back(g->object().name());
  return names;
}

TEST(UiDrawList, OrdersCanvasesBySortOrderThenTheHierarchy) {
  SceneTestContext ctx;
  // Front is made before Back but has the higher sort order, so the order of creation would give
  // the wrong list.
  auto& front = MakeCanvas(ctx, "Front", 5);
  auto& back = MakeCanvas(ctx, "Back", -1);
  auto& panel = MakeBox(ctx, back, "Panel");
  MakeBox(ctx, panel.object(), "PanelChild");
  MakeBox(ctx, back, "Later");
  MakeBox(ctx, front, "Popup");
  // From here on come the ways to be left out: an inactive object, a disabled graphic, a disabled
  // canvas above, and no canvas above at all.
  MakeBox(ctx, front, "Hidden").object().SetActive(false);
  MakeBox(ctx, front, "Disabled").SetEnabled(false);
  auto& off = MakeCanvas(ctx, "Off");
  MakeBox(ctx, off, "UnderADisabledCanvas");
  off.GetComponent<engine::Canvas>()->SetEnabled(false);
  ctx.Create("NoCanvas").AddComponent<Image>();

  EXPECT_EQ((std::vector<std::string>{"Panel", "PanelChild", "Later", "Popup"}),
            Names(engine::CollectUiDrawList(ctx.scene())));
}

// Canvases of the same order draw in hierarchy order, whatever order they were made in.
TEST(UiDrawList, EqualCanvasesDrawInHierarchyOrderNotInTheOrderTheyWereMade) {
  SceneTestContext ctx;
  auto& first = ctx.Create("First");
  auto& second = ctx.Create("Second");
  // The canvas under Second is made before those under First, so sorting equal canvases by age
  // would put UnderSecond first.
  auto& madeFirst = ctx.Create("MadeFirst", &second);
  madeFirst.AddComponent<engine::Canvas>();
  MakeBox(ctx, madeFirst, "UnderSecond");
  auto& madeLater = ctx.Create("MadeLater", &first);
  madeLater.AddComponent<engine::Canvas>();
  MakeBox(ctx, madeLater, "UnderFirst");
  auto& deeper = ctx.Create("Deeper", &first);
  auto& nested = ctx.Create("Nested", &deeper);
  nested.AddComponent<engine::Canvas>();
  MakeBox(ctx, nested, "UnderFirstDeeper");
  EXPECT_EQ((std::vector<std::string>{"UnderFirst", "UnderFirstDeeper", "UnderSecond"}),
            Names(engine::CollectUiDrawList(ctx.scene())));
  // Moved to the end of the roots, the first root's canvases now draw last.
  first.transform().SetParent(&second.transform());
  // A null parent makes First a root again, now behind Second, so a walk of the hierarchy reaches
  // Second's canvas first.
  first.transform().SetParent(nullptr);
  EXPECT_EQ((std::vector<std::string>{"UnderSecond", "UnderFirst", "UnderFirstDeeper"}),
            Names(engine::CollectUiDrawList(ctx.scene())));
}

// The list a frame's hit tests build is the one it draws, until something it was built from
// changes: a sort order (no structure change), a graphic switched off, one added.
TEST(UiDrawList, IsBuiltAgainWhenASortOrderOrTheSceneChanges) {
  SceneTestContext ctx;
  auto& a = MakeCanvas(ctx, "A", 0);
  auto& b = MakeCanvas(ctx, "B", 1);
  MakeBox(ctx, a, "InA");
  auto& inB = MakeBox(ctx, b, "InB");
  // Building the list here means the changes below meet one that already exists and has to be
  // found out of date.
  const std::vector<Graphic*>& list = ctx.scene().System<engine::UiSystem>().DrawList();
  EXPECT_EQ((std::vector<std::string>{"InA", "InB"}), Names(list));
  // sortOrder is a plain field, so setting it runs no code that could announce the change; it has
  // to be noticed when the list is next asked for.
  a.GetComponent<engine::Canvas>()->sortOrder = 2;
  EXPECT_EQ((std::vector<std::string>{"InB", "InA"}), Names(engine::CollectUiDrawList(ctx.scene())));
  inB.SetEnabled(false);
  EXPECT_EQ((std::vector<std::string>{"InA"}), Names(engine::CollectUiDrawList(ctx.scene())));
  MakeBox(ctx, b, "Later");
  EXPECT_EQ((std::vector<std::string>{"Later", "InA"}), Names(engine::CollectUiDrawList(ctx.scene())));
}

TEST(UiHitTest, TheTopmostGraphicTakesTheHit) {
  SceneTestContext ctx;
  auto& canvas = MakeCanvas(ctx, "Canvas");
  auto& below = MakeBox(ctx, canvas, "Below");
  auto& above = MakeBox(ctx, canvas, "Above", {600, 960});  // overlaps Below's right part
  auto& scene = ctx.scene();

  // Below covers x 440 to 640 and Above 500 to 700, so 610 lies in both and 460 only in Below.
  EXPECT_EQ(&above, engine::RaycastUi(scene, {610, 960}));
  EXPECT_EQ(&below, engine::RaycastUi(scene, {460, 960}));
  EXPECT_EQ(nullptr, engine::RaycastUi(scene, {100, 100}));

  above.raycastTarget = false;
  EXPECT_EQ(&below, engine::RaycastUi(scene, {610, 960}));
  below.object().SetActive(false);
  EXPECT_EQ(nullptr, engine::RaycastUi(scene, {610, 960}));
}

TEST(UiHitTest, AGraphicThatRefusesLetsTheOneBelowTakeIt) {
  SceneTestContext ctx;
  auto& canvas = MakeCanvas(ctx, "Canvas");
  auto& below = MakeBox(ctx, canvas, "Below");
  auto& above = MakeBox<RightHalfOnly>(ctx, canvas, "Above");
  // Both boxes cover x 440 to 640. At 600 the local x is 60 and Above accepts; at 480 it is -60,
  // so the search goes on to Below.
  EXPECT_EQ(&above, engine::RaycastUi(ctx.scene(), {600, 960}));
  EXPECT_EQ(&below, engine::RaycastUi(ctx.scene(), {480, 960}));
}

// A 200 x 200 button in the middle of the canvas, wired to a Counter on a separate object. The
// pointers refer to components in the context's scene, so they are good only as long as ctx lives.
struct Clickable {
  SceneTestContext ctx;
  Counter* counter = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;

  Clickable() {
    // ctx is a member and is already built when this body runs, so the registration is made in the
    // new context's types.
    RegisterCounter();
    auto& canvas = MakeCanvas(ctx, "Canvas");
    image = &MakeBox(ctx, canvas, "Retry");
    button = &image->object().AddComponent<Button>();
    auto& receiver = ctx.Create("Manager");
    counter = &receiver.AddComponent<Counter>();
    button->target = &receiver;
    button->method = "Count";
  }
  // Runs a frame after each step, so that press, move and release are seen one at a time. The
  // button therefore gets a frame with the pointer at up and still held before the release comes.
  void Tap(Vec2 down, Vec2 up) {
    ctx.pointer().Press(down);
    ctx.RunFrame();
    ctx.pointer().MoveTo(up);
    ctx.RunFrame();
    ctx.pointer().Release();
    ctx.RunFrame();
  }
};

TEST(Button, AClickCallsItsMethodOnTheTarget) {
  Clickable c;
  // The pointer moves between the two points, but both are within the button's 440..640 by
  // 860..1060, so the click stands.
  c.Tap({540, 960}, {560, 980});
  EXPECT_EQ(1, c.counter->count);
  EXPECT_EQ(1, c.button->clickCount());
}

TEST(Button, OnlyAPressAndReleaseOnTheSameButtonIsAClick) {
  struct Case {
    const char* what;
    Vec2 down;
    Vec2 up;
  };
  const Case cases[] = {
      {"released outside", {540, 960}, {900, 200}},
      {"pressed outside", {900, 200}, {540, 960}},
  };
  for (const Case& k : cases) {
    Clickable c;
    c.Tap(k.down, k.up);
    EXPECT_EQ(0, c.counter->count) << k.what;
  }
}

TEST(Button, AQuickTapBetweenTwoFramesStillClicks) {
  Clickable c;
  c.ctx.pointer().Press({540, 960});
  // No frame runs between press and release, so reading just the pointer's state at the frame
  // would show nothing held and lose the tap.
  c.ctx.pointer().Release();
  c.ctx.RunFrames(2);
  EXPECT_EQ(1, c.counter->count);
}

TEST(Button, ALabelInsideTheButtonPassesTheHitUp) {
  Clickable c;
  auto& label = MakeBox<engine::TextLabel>(c.ctx, c.image->object(), "Text");
  // MakeBox placed the label by its centre; these values stretch it over the whole button instead.
  // Being a child, it is drawn after the button's image and is hit first, so the click has to find
  // its way to the button on the parent.
  label.rectLayout().anchorMin = {0, 0};
  label.rectLayout().anchorMax = {1, 1};
  label.rectLayout().anchoredPosition = {0, 0};
  label.rectLayout().sizeDelta = {0, 0};
  label.SetText("Retry");
  c.Tap({540, 960}, {540, 960});
  EXPECT_EQ(1, c.counter->count);
}

TEST(Button, IsTintedWhilePressed) {
  Clickable c;
  c.image->SetColor({1, 0.5f, 1, 1});
  c.button->pressedTint = {0.5f, 0.5f, 0.5f, 1};
  c.ctx.pointer().Press({540, 960});
  c.ctx.RunFrame();
  EXPECT_TRUE(c.button->pressed());
  // The tint multiplies the image's own colour channel by channel: 1 * 0.5, 0.5 * 0.5 and 1 * 0.5.
  // These values are exact in binary, so comparing for equality works.
  EXPECT_EQ((ColorF{0.5f, 0.25f, 0.5f, 1}), c.image->color());
  c.ctx.pointer().Release();
  c.ctx.RunFrame();
  EXPECT_FALSE(c.button->pressed());
  // The release has to bring back the colour set before the press, not one still multiplied by the
  // tint.
  EXPECT_EQ((ColorF{1, 0.5f, 1, 1}), c.image->color());
}

TEST(Button, ADisabledOrHiddenButtonTakesNoClick) {
  {
    Clickable c;
    c.button->interactable = false;
    c.Tap({540, 960}, {540, 960});
    EXPECT_EQ(0, c.counter->count);
  }
  {
    Clickable c;
    c.ctx.pointer().Press({540, 960});
    c.ctx.RunFrame();
    // The object is hidden while the button is held, and the frame after it has to drop the press.
    c.image->object().SetActive(false);
    c.ctx.RunFrame();
    EXPECT_FALSE(c.button->pressed());
    // Shown again before the release, the button is under the pointer once more, so only the
    // dropped press can keep the count at 0.
    c.image->object().SetActive(true);
    c.ctx.pointer().Release();
    c.ctx.RunFrame();
    EXPECT_EQ(0, c.counter->count);
  }
}

TEST(Button, AMethodNoComponentHasIsReportedNotFatal) {
  Clickable c;
  // The name matches no registered method, so the click must end in one recorded fault and leave
  // the test running.
  c.button->method = "Cuont";
  c.Tap({540, 960}, {540, 960});
  EXPECT_EQ(0, c.counter->count);
  EXPECT_EQ(1, engine::services.faults.count());
}

TEST(Button, ClicksFromASceneFileReachTheNamedMethod) {
  SceneTestContext ctx;
  // The type has to be known before the scene is loaded, since its text asks for a Counter by
  // name.
  RegisterCounter();
  ctx.LoadSceneText(R"({"objects": [
      {"name": "Manager", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Retry", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#3366FF"},
          {"type": "Button", "target": "Manager", "method": "Count"}]}]}]})");
  // The button is stretched over the whole canvas, so a point near the corner hits it too.
  ctx.pointer().Press({100, 100});
  ctx.RunFrame();
  ctx.pointer().Release();
  ctx.RunFrame();
  EXPECT_EQ(1, ctx.scene().Find("Manager")->GetComponent<Counter>()->count);
}

}  // namespace
