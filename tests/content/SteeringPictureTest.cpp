// The steering taught by showing it: while a finger is down in play the press point, the dead
// zone around it (lit once the drag would steer) and the way the head will go are drawn; a drawn
// finger plays the gesture on the start screen and on level 1 until the first drag that steers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameRun.h"
#include "engine/graphics/Camera.h"
#include "engine/io/Content.h"
#include "engine/services/InputRecording.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/GameManager.h"
#include "game/SteeringHint.h"
#include "widgets/RoundedRect.h"

using namespace snake;

namespace {
using content_test::GameRun;
using engine::services;

// In the middle of the 1080 pixels of the width, so that drags to either side stay on the screen:
// the one by {-150, 200} ends at {390, 700}.
constexpr Vec2 kPress{540, 500};
constexpr float kDeadZone = 108;  // a tenth of the 1080 pixels of the screen's width

bool Shown(const GameRun& run, const std::string& path) {
  return run.Find(path).activeInHierarchy();
}
bool HintShown(const GameRun& run) {
  return Shown(run, "UI/SteeringHint/Picture");
}
bool GuideShown(const GameRun& run) {
  return Shown(run, "UI/SteeringGuide/Picture");
}
game::RoundedRect& Part(const GameRun& run, const std::string& path) {
  return *run.Find(path).GetComponent<game::RoundedRect>();
}
// A graphic's centre and width in screen pixels.
Vec2 CentreOf(const game::RoundedRect& g) {
  // Canvas units times the canvas's scale factor give pixels, the unit of the pointer's positions.
  // No parent's offset is added, so the result is a screen point only for a graphic whose parents
  // add none.
  return g.rectLayout().anchoredPosition * g.rectLayout().FindCanvas()->ScaleFactor();
}
float WidthOf(const game::RoundedRect& g) {
  return g.rectLayout().sizeDelta.x * g.rectLayout().FindCanvas()->ScaleFactor();
}

// Needs the start screen to be showing. The frames before the tap let the scene settle, and those
// after it let the level begin.
void StartLevel(GameRun& run) {
  run.Frames(2);
  run.Tap({540, 1500});
  run.Frames(3);
}

// The press gets a frame of its own, so the game sees the finger go down at kPress and measures
// the drag from there. The finger is still down on return, until Lift.
void PressAndDrag(GameRun& run, Vec2 drag, int frames = 5) {
  services.pointer.Press(kPress);
  run.Frames(1);
  services.pointer.MoveTo(kPress + drag);
  run.Frames(frames);
}

// The frames after the release give the game time to see it and to switch the pictures before a
// test looks at them.
void Lift(GameRun& run) {
  services.pointer.Release();
  run.Frames(3);
}

// Tries both sides of the limit and the limit itself: drags of 107 and 108 pixels leave the ring
// unlit and 109 lights it, so a drag of exactly the dead zone does not steer yet.
TEST(SteeringGuide, DrawsThePressPointAndTheDeadZoneAndLightsTheRingOnlyOnceTheDragExceedsIt) {
  struct Case {
    float drag;
    bool lit;
  } const cases[] = {{kDeadZone - 1, false}, {kDeadZone, false}, {kDeadZone + 1, true}};
  // Set by the unlit cases and read by the lit one, so the lit case has to stay last in the table.
  float unlitFill = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE("a drag of " + std::to_string(c.drag) + " pixels");
    GameRun run;
    StartLevel(run);
    EXPECT_FALSE(GuideShown(run)) << "no finger, no ring";
    PressAndDrag(run, {0, c.drag});
    ASSERT_TRUE(GuideShown(run));
    const game::RoundedRect& ring = Part(run, "UI/SteeringGuide/Picture/Ring");
    EXPECT_NEAR(Distance(CentreOf(ring), kPress), 0, 0.01f);
    // The dead zone is a radius, so the ring is twice as wide: 216 pixels.
    EXPECT_NEAR(WidthOf(ring), 2 * kDeadZone, 0.01f);
    EXPECT_NEAR(Distance(CentreOf(Part(run, "UI/SteeringGuide/Picture/Knob")), kPress + Vec2{0, c.drag}), 0, 0.01f);
    if (c.lit) {
      EXPECT_GT(ring.fillColor.a, unlitFill) << "the ring fills once the drag steers";
    } else {
      unlitFill = ring.fillColor.a;
    }
    Lift(run);
    EXPECT_FALSE(GuideShown(run));
  }
}

TEST(SteeringGuide, TheDotsLeadFromTheRingTheWayTheDragPoints) {
  GameRun run;
  StartLevel(run);
  const Vec2 drag{-150, 200};
  PressAndDrag(run, drag);
  // The drag's direction at length 1: {-150, 200} is 250 long, which gives {-0.6, 0.8}.
  const Vec2 way = drag * (1.0f / drag.Length());
  // Starting at the ring's radius makes the first dot prove that it lies outside the ring; after
  // that each dot is held against the one before.
  float last = kDeadZone;
  for (const char* dot : {"Dot1", "Dot2", "Dot3"}) {
    SCOPED_TRACE(dot);
    const Vec2 from = CentreOf(Part(run, std::string("UI/SteeringGuide/Picture/") + dot)) - kPress;
    // The dot product with the unit direction is the distance from the press point along the drag.
    // The cross product below is the distance to the side of it, zero for a dot on the line.
    const float along = from.x * way.x + from.y * way.y;
    EXPECT_NEAR(from.x * way.y - from.y * way.x, 0, 0.01f) << "on the line of the drag";
    EXPECT_GT(along, last) << "outside the ring, each farther out than the one before";
    last = along;
  }
}

TEST(SteeringHint, PlaysOnTheStartScreenAndInPlayOnLevelOneBeforeAnyDrag) {
  GameRun run;
  run.Frames(2);
  EXPECT_TRUE(HintShown(run));
  StartLevel(run);
  EXPECT_TRUE(Shown(run, "UI/GameScreen"));
  EXPECT_TRUE(HintShown(run));
}

TEST(SteeringHint, ADragInsideTheDeadZoneHidesItOnlyWhileTheFingerIsDown) {
  GameRun run;
  StartLevel(run);
  PressAndDrag(run, {60, 60});  // 85 pixels: inside the dead zone
  EXPECT_FALSE(HintShown(run)) << "the player's own ring is drawn instead";
  EXPECT_TRUE(GuideShown(run));
  Lift(run);
  EXPECT_TRUE(HintShown(run));
}

TEST(SteeringHint, TheFirstDragThatSteersEndsItForTheRestOfTheLevel) {
  GameRun run;
  StartLevel(run);
  PressAndDrag(run, {0, kDeadZone + 20});
  Lift(run);
  // Over three seconds at 60 frames a second, so a hint that came back after a pause would be
  // caught too.
  run.Frames(200);
  EXPECT_FALSE(HintShown(run));
}

TEST(SteeringHint, RetryOnLevelOneShowsItAgainAndLaterLevelsShowItOnlyOnTheStartScreen) {
  {
    // The block ends the first run before the second one begins, so that two runs never share the
    // one services.pointer.
    GameRun run;
    StartLevel(run);
    PressAndDrag(run, {0, kDeadZone + 20});
    Lift(run);
    run.manager().LoadScene();  // what Retry calls
    run.Frames(2);
    EXPECT_TRUE(HintShown(run)) << "the start screen";
    StartLevel(run);
    EXPECT_TRUE(HintShown(run)) << "level 1 again, before its first drag";
  }
  GameRun run(2);
  run.Frames(2);
  EXPECT_TRUE(HintShown(run)) << "the start screen";
  StartLevel(run);
  EXPECT_FALSE(HintShown(run)) << "level 2 is played without it";
}

TEST(SteeringHint, TheDrawnDragPressesLeavesTheRingAndLifts) {
  using Pose = game::SteeringHint::Pose;
  // PoseAt depends on the time alone, so the loop can be checked at chosen moments without a scene
  // or any frames.
  const Pose start = game::SteeringHint::PoseAt(0.0f);
  EXPECT_FALSE(start.down);
  EXPECT_EQ(start.alpha, 0.0f);
  const Pose dragged = game::SteeringHint::PoseAt(1.8f);
  EXPECT_TRUE(dragged.down);
  EXPECT_EQ(dragged.travel, 1.0f);
  EXPECT_EQ(dragged.alpha, 1.0f);
  const Pose again = game::SteeringHint::PoseAt(1.8f + game::SteeringHint::kPeriodSeconds);
  EXPECT_EQ(again.travel, dragged.travel) << "the loop repeats";
  EXPECT_FALSE(game::SteeringHint::PoseAt(2.6f).down) << "it lifts before the loop begins again";
}

TEST(SteeringHint, ItsDrawnDragLeavesTheRingAndLightsIt) {
  GameRun run;
  run.Frames(2);
  // Read two frames into the loop, before the drawn finger has gone down, as the value to compare
  // the lit ring with.
  const float ringFillUnlit = Part(run, "UI/SteeringHint/Picture/Ring").fillColor.a;
  // 1.8 s into the loop the drawn finger holds two dead zones out.
  run.Frames(106);
  // The 2 frames above and these 106 make 108, which is 1.8 s at 60 frames a second.
  const game::RoundedRect& ring = Part(run, "UI/SteeringHint/Picture/Ring");
  const game::RoundedRect& finger = Part(run, "UI/SteeringHint/Picture/Finger");
  ASSERT_TRUE(Shown(run, "UI/SteeringHint/Picture/Ring"));
  EXPECT_GT(Distance(CentreOf(finger), CentreOf(ring)), kDeadZone) << "the finger is outside the ring";
  EXPECT_GT(ring.fillColor.a, ringFillUnlit);
}

TEST(SteeringHint, ItsRingLeavesTheSnakeClearOnEveryScreen) {
  struct Size {
    int width, height;
  } const sizes[] = {{540, 960}, {1170, 2532}, {1920, 1080}, {300, 500}, {1536, 2048}};
  for (const Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameRun run;
    // Set before the first frame runs, so the layout and the camera work with this size from the
    // start.
    services.screen = {size.width, size.height};
    run.Frames(60);  // the drawn finger is down, its ring shown
    ASSERT_TRUE(Shown(run, "UI/SteeringHint/Picture/Ring"));
    const auto& camera = *run.Find("CameraRig/Camera").GetComponent<engine::Camera>();
    const Vec3 head = run.Find("Snake/HeadAnchor/Head").transform().position();
    const Vec3 centre = camera.WorldToScreenPoint(head, size.width, size.height);
    // A point half a unit beside the head's centre. Its distance from the centre on the screen is
    // the room the head needs in pixels, whatever the size of the screen.
    const Vec3 side = camera.WorldToScreenPoint(head + Vec3{0.5f, 0, 0}, size.width, size.height);
    const game::RoundedRect& ring = Part(run, "UI/SteeringHint/Picture/Ring");
    // From the head's centre to the nearest edge of the ring: the distance between the centres
    // less the ring's radius.
    const float clear = Distance(CentreOf(ring), {centre.x, centre.y}) - WidthOf(ring) * 0.5f;
    EXPECT_GT(clear, std::fabs(side.x - centre.x)) << "the ring reaches the snake's head";
    // The division is in whole pixels, so a width of 1536 gives a dead zone of 153 and a ring 306
    // wide, not 307.2.
    EXPECT_NEAR(WidthOf(ring), 2.0f * static_cast<float>(size.width / 10), 0.01f) << "as wide as the dead zone";
  }
}

// A new player's first drags, as a recording: a tap starts level 1 (frame 20), a drag that stays
// inside the dead zone (frames 80 to 120), then one that steers (frames 160 to 280).
TEST(SteeringHint, ANewPlayersFirstDragsShowTheHintThenTheirRingThenNoHint) {
  engine::Content fixtures;
  fixtures.SetRoot(testing_support::FixturesDir());
  const engine::InputRecording recording =
      engine::ParseInputRecording(fixtures.LoadJson("content/recordings/new-player.json")->dump(), "new-player.json");
  engine::RecordingPlayer player(recording);
  GameRun run;
  // Counts the frames fed so far. The feed advances it and the loop over the steps reads it, so
  // both follow the same clock as the recording.
  std::uint64_t frame = 0;
  run.feed = [&](engine::Pointer& p) { player.Apply(frame++, p); };
  const game::RoundedRect& ring = Part(run, "UI/SteeringGuide/Picture/Ring");
  // What must be on the screen once untilFrame frames have run. The numbers count from the start
  // of the recording, so the steps have to stand in rising order.
  struct Step {
    int untilFrame;
    bool hint, guide;
    const char* what;
  } const steps[] = {{10, true, false, "the start screen"},
                     {60, true, false, "level 1, before any drag"},
                     {100, false, true, "a finger down inside the dead zone"},
                     {140, true, false, "lifted without steering"},
                     {200, false, true, "steering"},
                     {320, false, false, "lifted after steering"}};
  float unlit = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Runs only the frames still missing: 10 for the first step, then 60 - 10 = 50 for the second.
    run.Frames(step.untilFrame - static_cast<int>(frame));
    EXPECT_EQ(HintShown(run), step.hint);
    EXPECT_EQ(GuideShown(run), step.guide);
    // Taken while the finger rests inside the dead zone, for the comparison at frame 200.
    if (step.untilFrame == 100) unlit = ring.fillColor.a;
    if (step.untilFrame == 200) {
      EXPECT_GT(ring.fillColor.a, unlit) << "the ring is lit";
    }
  }
}

}  // namespace
