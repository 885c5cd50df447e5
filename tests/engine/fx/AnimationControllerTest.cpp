/*
 * Checks that an animation controller moves between its states on bools and triggers and writes
 * each state's tracks onto the objects their paths name. The tests set parameters, run frames of
 * fixed length and then read the transforms, colours and current state; a parameter takes effect
 * in the next frame, which shows the new state at time zero. The first tests share a scene loaded
 * from a file, while later ones build states and tracks in code. Mistakes found while playing are
 * counted in services.faults, which several tests read, and malformed JSON is refused when the
 * scene is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/fx/AnimationController.h"
#include "engine/fx/detail/AnimationCodecs.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::AnimationController;
using testing_support::SceneTestContext;

// The loaded scene with pointers to the parts the tests watch. The scene in ctx owns those parts,
// so the pointers hold only until another scene is loaded or the struct goes.
struct Animated {
  SceneTestContext ctx;
  AnimationController* checkpoint = nullptr;
  engine::Transform* flag = nullptr;
  AnimationController* caption = nullptr;
  engine::TextLabel* label = nullptr;

  Animated() {
    ctx.LoadSceneFile("fxui/animated.json");
    checkpoint = ctx.scene().Find("CheckPoint")->GetComponent<AnimationController>();
    flag = &ctx.scene().Find("CheckPoint/Pole/Flag")->transform();
    auto* text = ctx.scene().Find("Canvas/LevelComplete");
    caption = text->GetComponent<AnimationController>();
    label = text->GetComponent<engine::TextLabel>();
  }
};

TEST(AnimationController, TheCheckpointFlagRisesAndSettles) {
  Animated a;
  a.ctx.RunFrames(3);
  EXPECT_EQ("Down", a.checkpoint->currentState());
  EXPECT_FALSE(a.checkpoint->GetBool("EnableCheckpoint"));
  EXPECT_EQ(0.0f, a.flag->localPosition().y);

  a.checkpoint->SetBool("EnableCheckpoint", true);
  float last = 0.0f;
  // Frame 0 enters the state at time zero with the flag still down, so the rise is checked from
  // frame 1 on. Frame 24 is at 24/60 = 0.4 s.
  for (int frame = 0; frame < 25; ++frame) {  // to 0.4 s: rising all the way
    a.ctx.RunFrame();
    const float y = a.flag->localPosition().y;
    if (frame > 0) {
      EXPECT_GT(y, last) << "frame " << frame;
    }
    last = y;
  }
  EXPECT_EQ("Up", a.checkpoint->currentState());
  a.ctx.RunFrames(60);
  // The position can be compared exactly because the clip is held at its last key. The angle is
  // worked back out of a rotation, so it gets a tolerance.
  EXPECT_EQ((Vec3{0, 2, 0}), a.flag->localPosition());
  EXPECT_NEAR(90.0f, a.flag->localRotation().EulerAngles().z, 1e-3f);
  // Half a second more shows that the finished clip neither drifts nor starts over.
  a.ctx.RunFrames(30);
  EXPECT_EQ((Vec3{0, 2, 0}), a.flag->localPosition());
}

TEST(AnimationController, ASettledControllerCountsItsTimeAndAnswersAChangeInTheNextFrame) {
  Animated a;
  // Adding frame by frame repeats the controller's rounding, which lets the comparison below be
  // exact; 199 times the frame time could differ in the last bits.
  float expected = 0.0f;  // the state's time, summed as the controller sums it
  for (int frame = 0; frame < 200; ++frame) {
    a.ctx.RunFrame();
    // The first frame only enters the state, so 200 frames add up to 199 steps, about 3.3 s.
    if (frame > 0) expected += SceneTestContext::kFrameTime;
  }
  EXPECT_EQ("Down", a.checkpoint->currentState());
  EXPECT_EQ(expected, a.checkpoint->stateTime()) << "held at its end, its time still runs";

  a.checkpoint->SetTrigger("Unused");
  a.ctx.RunFrame();
  EXPECT_EQ("Down", a.checkpoint->currentState()) << "a trigger no transition uses changes nothing";
  a.checkpoint->SetBool("EnableCheckpoint", true);
  a.ctx.RunFrame();
  EXPECT_EQ("Up", a.checkpoint->currentState());
  // The time starts again from zero on entry and does not carry over what the old state had run.
  EXPECT_EQ(0.0f, a.checkpoint->stateTime()) << "entered in this very frame";
}

TEST(AnimationController, SettingTheBoolFalseBringsTheFlagBackDown) {
  Animated a;
  a.checkpoint->SetBool("EnableCheckpoint", true);
  a.ctx.RunFrames(60);
  a.checkpoint->SetBool("EnableCheckpoint", false);
  // One frame is enough: the new state's pose replaces the old one at once, with no blend from the
  // raised flag.
  a.ctx.RunFrame();
  EXPECT_EQ("Down", a.checkpoint->currentState());
  EXPECT_EQ((Vec3{0, 0, 0}), a.flag->localPosition());
  // And it rises again when reached again.
  a.checkpoint->SetBool("EnableCheckpoint", true);
  a.ctx.RunFrames(60);
  EXPECT_EQ((Vec3{0, 2, 0}), a.flag->localPosition());
}

TEST(AnimationController, ATriggerPlaysTheCaptionOnce) {
  Animated a;
  a.ctx.RunFrames(2);
  EXPECT_EQ("Hidden", a.caption->currentState());
  EXPECT_EQ(0.0f, a.label->color().a);
  EXPECT_EQ(0.0f, a.label->transform().localScale().x);

  // Set twice before it is seen: still one show.
  a.caption->SetTrigger("ShowText");
  // A trigger is a flag and not a count, so setting it again before a frame runs changes nothing.
  a.caption->SetTrigger("ShowText");
  a.ctx.RunFrame();
  EXPECT_EQ("Show", a.caption->currentState());
  // The transition uses the trigger up. Left set, it would start the caption again as soon as it
  // was hidden.
  EXPECT_FALSE(a.caption->IsTriggerSet("ShowText"));

  a.ctx.RunFrames(30);  // 0.5 s: popped in, fully visible, colour kept
  EXPECT_EQ((Vec3{1, 1, 1}), a.label->transform().localScale());
  EXPECT_EQ((ColorF{1, 0.8f, 0, 1}), a.label->color());

  // The first frame entered the state at zero, so these bring it to 30 + 65 = 95 steps, about 1.58
  // s.
  a.ctx.RunFrames(65);  // past 1.5 s: faded out and back to hidden
  EXPECT_EQ("Hidden", a.caption->currentState());
  EXPECT_EQ(0.0f, a.label->color().a);
  // Two more seconds, in which a second show left over from the doubled trigger would appear.
  a.ctx.RunFrames(120);
  EXPECT_EQ("Hidden", a.caption->currentState());

  a.caption->SetTrigger("ShowText");
  a.ctx.RunFrames(30);
  EXPECT_EQ(1.0f, a.label->color().a);
}

// Parameters belong to one controller and need no declaration: a name no transition uses is stored
// without a fault, a bool never set reads as false, and an unused trigger stays set.
TEST(AnimationController, UndeclaredParametersAreJustSet) {
  Animated a;
  a.checkpoint->SetBool("NoSuchFlag", true);
  a.checkpoint->SetTrigger("NoSuchTrigger");
  // The caption gets a name that means something only to the checkpoint, and neither of them
  // changes state.
  a.caption->SetBool("EnableCheckpoint", true);
  a.ctx.RunFrames(10);
  EXPECT_TRUE(a.checkpoint->GetBool("NoSuchFlag"));
  EXPECT_FALSE(a.checkpoint->GetBool("NeverSet"));
  EXPECT_TRUE(a.checkpoint->IsTriggerSet("NoSuchTrigger"));
  EXPECT_EQ("Down", a.checkpoint->currentState());
  EXPECT_EQ("Hidden", a.caption->currentState());
  EXPECT_EQ(0, engine::services.faults.count());
}

TEST(AnimationController, ColoursAMeshThroughItsRenderersOwnMaterialAndLeavesTheAssetAlone) {
  SceneTestContext ctx;
  auto asset = std::make_shared<engine::Material>("lit", "Indicator");
  asset->SetColor({0, 0, 1, 1});
  auto& root = ctx.Create("Gate");
  auto& lamp = ctx.Create("Lamp", &root).AddComponent<engine::MeshRenderer>();
  lamp.sharedMaterial = asset;
  auto& anim = root.AddComponent<AnimationController>();
  engine::AnimationState glow;
  glow.name = "Glow";
  engine::AnimationTrack color;
  color.path = "Lamp";
  color.property = engine::AnimatedProperty::Color;
  // Keys pair a time in seconds with four numbers, which a colour track reads as red, green, blue
  // and alpha.
  color.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 1, 0, 1}}};
  engine::AnimationTrack alpha;
  alpha.path = "Lamp";
  alpha.property = engine::AnimatedProperty::Alpha;
  alpha.colorProperty = "_Glow";
  // An alpha track uses only the first of the four numbers. It goes to the alpha of the colour
  // named by colorProperty, so it does not disturb the main colour that the other track drives.
  alpha.keys = {{0.0f, {0.5f, 0, 0, 0}}};
  glow.tracks = {color, alpha};
  anim.states = {glow};

  ctx.RunFrame();  // the frame that enters a state shows its first pose
  EXPECT_EQ((ColorF{1, 0, 0, 1}), lamp.material()->color());
  ctx.RunFrames(30);  // 0.5 s
  // Halfway from red to green is {0.5, 0.5, 0, 1}.
  const ColorF c = lamp.material()->color();
  EXPECT_NEAR(0.5f, c.r, 1e-3f);
  EXPECT_NEAR(0.5f, c.g, 1e-3f);
  EXPECT_EQ(0.5f, lamp.material()->GetColor("_Glow").a);
  EXPECT_EQ((ColorF{0, 0, 1, 1}), asset->color()) << "the shared asset is never coloured";
  // The renderer must have got a material of its own by now; otherwise every user of the asset
  // would change colour with this lamp.
  EXPECT_NE(asset.get(), lamp.material().get());
}

TEST(AnimationController, AMissingTargetIsReportedAndTheOtherTracksStillPlay) {
  SceneTestContext ctx;
  auto& root = ctx.Create("Gate");
  auto& door = ctx.Create("Door", &root);
  auto& anim = root.AddComponent<AnimationController>();
  engine::AnimationState open;
  open.name = "Open";
  engine::AnimationTrack lost;
  // Gate has no child named Hinge, so this path leads nowhere. It stands first in the list, so the
  // door moves only if the controller goes on past it.
  lost.path = "Hinge/Door";
  lost.keys = {{0.0f, {1, 1, 1, 0}}};
  engine::AnimationTrack slide;
  slide.path = "Door";
  slide.keys = {{0.0f, {3, 0, 0, 0}}};
  open.tracks = {lost, slide};
  anim.states = {open};
  ctx.RunFrames(5);
  EXPECT_EQ((Vec3{3, 0, 0}), door.transform().localPosition());
  // One report for five frames: a lost target is reported once and not in each frame.
  EXPECT_EQ(1, engine::services.faults.count());
}

TEST(AnimationController, ALoopingClipPlaysItsTimeModuloItsLengthFrameAfterFrame) {
  SceneTestContext ctx;
  auto& root = ctx.Create("Portal");
  auto& ring = ctx.Create("Ring", &root);
  auto& anim = root.AddComponent<AnimationController>();
  engine::AnimationState glow;
  glow.name = "Glow";
  glow.loop = true;
  engine::AnimationTrack pulse;
  pulse.path = "Ring";
  pulse.property = engine::AnimatedProperty::Scale;
  // The last key sets the clip's length, 1.6 s. First and last values are equal, so the loop
  // closes without a jump.
  pulse.keys = {{0.0f, {2.6f, 2.6f, 2.6f, 0}}, {0.8f, {2.85f, 2.85f, 2.6f, 0}}, {1.6f, {2.6f, 2.6f, 2.6f, 0}}};
  glow.tracks = {pulse};
  anim.states = {glow};
  for (int frame = 0; frame < 6000; ++frame) {  // 100 s: more than sixty loops
    ctx.RunFrame();
    // At a state time of 2.0 s this evaluates the track at 0.4 s. The comparison is exact, so the
    // controller has to wrap its running time in the same way and may not gather rounding errors
    // from loop to loop.
    const Vec4 expected = pulse.Evaluate(std::fmod(anim.stateTime(), 1.6f));
    // An assertion that stops the test, so one wrong frame does not bring thousands of failures
    // after it.
    ASSERT_EQ((Vec3{expected.x, expected.y, expected.z}), ring.transform().localScale()) << "frame " << frame;
  }
}

TEST(AnimationController, ATrackFollowsItsPathWhenTheObjectsOnItAreRenamedOrMoved) {
  SceneTestContext ctx;
  auto& root = ctx.Create("Portal");
  auto& ring = ctx.Create("Ring", &root);
  auto& anim = root.AddComponent<AnimationController>();
  engine::AnimationState spin;
  spin.name = "Spin";
  spin.loop = true;
  engine::AnimationTrack move;
  move.path = "Ring";
  move.keys = {{0.0f, {0, 0, 0, 0}}, {1.0f, {10, 0, 0, 0}}};
  spin.tracks = {move};
  anim.states = {spin};
  ctx.RunFrames(10);
  EXPECT_GT(ring.transform().localPosition().x, 0.0f);

  ring.SetName("Old");
  // Made before the next frame runs, so the path names an object again in time and no fault is
  // counted for the rename.
  auto& second = ctx.Create("Ring", &root);
  const Vec3 left = ring.transform().localPosition();
  ctx.RunFrames(10);
  EXPECT_EQ(left, ring.transform().localPosition()) << "renamed, it is no longer on the path";
  EXPECT_GT(second.transform().localPosition().x, 0.0f) << "the new Ring is";

  auto& elsewhere = ctx.Create("Elsewhere");
  second.transform().SetParent(&elsewhere.transform());
  // Read after the move, since a change of parent may itself change the local position.
  const Vec3 moved = second.transform().localPosition();
  ctx.RunFrames(10);
  EXPECT_EQ(moved, second.transform().localPosition()) << "moved away, it is no longer below the controller";
  // Ten frames without a target still give a single report.
  EXPECT_EQ(1, engine::services.faults.count()) << "and the path now names nothing";
}

TEST(AnimationController, StateNamesThatNoStateHasAreReportedWhenItStarts) {
  SceneTestContext ctx;
  ctx.LoadSceneText(R"({"objects": [{"name": "Gate", "components": [{"type": "AnimationController",
      "defaultState": "Closed",
      "states": [{"name": "Shut", "next": "Opne", "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]}],
      "transitions": [{"from": "Shut", "to": "Open", "bool": "open"}]}]}]})");
  auto* anim = ctx.scene().Find("Gate")->GetComponent<AnimationController>();
  // Makes the condition of the transition true, so the controller really tries to reach Open and
  // has to stay where it is.
  anim->SetBool("open", true);
  ctx.RunFrames(3);
  // The default, the transition's target and the next state: three reports, and it plays on.
  EXPECT_EQ(3, engine::services.faults.count());
  // Shut is the only state there is, so the controller plays it in place of the default that does
  // not exist.
  EXPECT_EQ("Shut", anim->currentState());
}

TEST(AnimationCodecs, RefuseMalformedPiecesWithAReason) {
  SceneTestContext ctx;
  struct Case {
    const char* json;
    const char* reason;
  };
  // Every entry breaks one rule. A position key of [0, 1] has a time but too few numbers, and a
  // transition is refused both with no condition and with two.
  const Case cases[] = {
      {R"({"type": "AnimationController", "states": [{"tracks": []}]})", "a state needs a \"name\""},
      {R"({"type": "AnimationController", "states": [{"name": "A", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]})",
       "unknown track property \"size\""},
      {R"({"type": "AnimationController", "states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0, 1]]}]}]})",
       "keys item 0"},
      {R"({"type": "AnimationController", "states": [{"name": "A", "tracks": [{"property": "alpha", "keys": []}]}]})",
       "non-empty list"},
      {R"({"type": "AnimationController", "states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[-1, 0]]}]}]})",
       "at least 0"},
      {R"({"type": "AnimationController", "transitions": [{"to": "A"}]})", "exactly one condition"},
      {R"({"type": "AnimationController", "transitions": [{"to": "A", "bool": "X", "trigger": "Y"}]})",
       "exactly one condition"},
      {R"({"type": "AnimationController", "transitions": [{"bool": "X"}]})", "needs \"to\""},
      {R"({"type": "AnimationController", "parameters": {"X": 1}})", "parameter \"X\""},
  };
  for (const Case& c : cases) {
    // Wraps the piece as the first component of the first object, which is why the error must
    // carry the place /objects/0/components/0/.
    const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") + c.json + "]}]}";
    try {
      ctx.LoadSceneText(scene);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::SceneFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // The place matters as much as the reason: it leads the author of a scene to the faulty
      // component.
      EXPECT_NE(std::string(e.what()).find("/objects/0/components/0/"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
