// The warning follows the snake's shaking: its sound and its vibration pattern start with the
// shake and stop the moment the shake ends, however it ends.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SnakeCourse.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeHapticOutput.h"

using namespace snake;

namespace {
using player_test::Settings;
using player_test::SnakeCourse;
using testing_support::FakeAudioOutput;
using testing_support::FakeHapticOutput;

// Any small WAV of the fixtures stands in for the warning.
constexpr const char* kWarningClip = "fxui/sounds/click.wav";
// The output's calls are looked up by the bare file name, without the folders of the clip's path.
constexpr const char* kWarningFile = "click.wav";

// The course with the warning beside the snake, as the game scene has it. It comes first in the
// scene, so the frame's release is seen only if the warning looks after every frame update.
std::function<void(nlohmann::json&)> WithWarning() {
  // The course takes a single scene edit, so this one adds the warning and then applies SnakeAt(8)
  // itself.
  return [](nlohmann::json& scene) {
    // One object carries the sound, the vibration and the component that drives them, so warningFX
    // and rumble both name the object they sit on.
    const nlohmann::json warning = {{"name", "Warning"},
                                    {"components",
                                     {{{"type", "AudioSource"}, {"clip", kWarningClip}, {"loop", true}},
                                      {{"type", "HapticCue"}, {"strength", 0.5}, {"seconds", 0.05}, {"every", 0.1}},
                                      {{"type", "DangerWarning"},
                                       {"player", "Snake/HeadAnchor/Head"},
                                       {"warningFX", "Warning"},
                                       {"rumble", "Warning"}}}}};
    auto& objects = scene["objects"];
    objects.insert(objects.begin(), warning);
    SnakeCourse::SnakeAt(8)(scene);
  };
}

// Counts loops begun, not those sounding now: a loop stopped and started again would give 2 here
// while LoopsSounding still says 1.
int LoopsStarted(const FakeAudioOutput& output) {
  int started = 0;
  for (const auto& call : output.CallsFor(kWarningFile)) started += call.what == "loop";
  return started;
}

TEST(DangerWarning, StartsWithTheShakeAndPlaysOnAsOneLoop) {
  // A step moves the ramp by 0.1, so it is past 0.5 after about six steps and past 1 after about
  // eleven. The shake of 100 s then outlasts the test.
  SnakeCourse s(Settings{{"burstDuration", 0.2}, {"vibrateDuration", 100}}, WithWarning());
  FakeAudioOutput output;
  game::PlayerController& pc = s.pc();
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return pc.burstTime > 0.5f; }, 60));
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 0) << "heating is not shaking";

  ASSERT_TRUE(s.TicksUntil([&] { return pc.vibrateSpheres; }, 60));
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 1) << "heard in the frame the shake begins";
  s.Ticks(30);
  EXPECT_EQ(LoopsStarted(output), 1) << "one loop for the whole shake, not one a frame";
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 1);
}

TEST(DangerWarning, AShakeThatBeginsWithEveryChannelBusySoundsOnceOneFrees) {
  SnakeCourse s(Settings{{"burstDuration", 0.2}, {"vibrateDuration", 100}}, WithWarning());
  FakeAudioOutput output;
  game::PlayerController& pc = s.pc();
  // Set before the shake begins, so the first try to start the loop finds no channel. Trying just
  // once, at the start of the shake, would leave the warning silent for good.
  output.everyChannelBusy = true;
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return pc.vibrateSpheres; }, 120));
  s.Ticks(5);
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 0);
  output.everyChannelBusy = false;
  s.Ticks(1);
  // The shake must still be on here, or the sound expected below would have nothing to warn of.
  ASSERT_TRUE(pc.vibrateSpheres);
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 1) << "in the first frame a channel is free";
  s.Ticks(10);
  // The tries made while the channels were busy add no loop, and once one has started the warning
  // stops asking.
  EXPECT_EQ(LoopsStarted(output), 1);
}

// One way for the shake to end. The end function brings it about, ended confirms that it really
// happened, and vibrateDuration decides whether the burst can come on its own.
struct ShakeEnd {
  const char* name;
  float vibrateDuration;
  std::function<void(SnakeCourse&)> end;
  std::function<bool(const game::PlayerController&)> ended;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const ShakeEnd& value, std::ostream* out) {
  *out << value.name;
}

class WarningStops : public testing::TestWithParam<ShakeEnd> {};

TEST_P(WarningStops, InTheFrameTheShakeEnds) {
  SnakeCourse s(Settings{{"burstDuration", 0.1}, {"vibrateDuration", GetParam().vibrateDuration}}, WithWarning());
  FakeAudioOutput output;
  FakeHapticOutput haptics;
  game::PlayerController& pc = s.pc();
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return pc.vibrateSpheres; }, 60));
  ASSERT_EQ(output.LoopsSounding(kWarningFile), 1);
  ASSERT_EQ(haptics.calls.size(), 1u) << "felt in the frame the shake begins";
  // The call carries the number of the frame it was made in, so a vibration that came a frame late
  // would fail.
  EXPECT_EQ(haptics.calls[0].frame, engine::services.time.frameCount());

  GetParam().end(s);
  // Checked before the silence: if the shake had not ended, the checks below would blame the
  // warning for it.
  ASSERT_TRUE(GetParam().ended(pc));
  EXPECT_EQ(output.LoopsSounding(kWarningFile), 0);
  const std::uint64_t endFrame = engine::services.time.frameCount();
  ASSERT_FALSE(haptics.calls.empty());
  EXPECT_TRUE(haptics.calls.back().stop) << "the pattern stops in the frame the shake ends";
  EXPECT_EQ(haptics.calls.back().frame, endFrame);
  // Ten steps of 0.02 s last 0.2 s, twice the 0.1 s between pulses, so a pattern still running
  // would add calls after this count.
  const std::size_t feltByTheEnd = haptics.calls.size();
  s.Ticks(10);
  EXPECT_EQ(LoopsStarted(output), 1) << "it stays stopped";
  EXPECT_EQ(haptics.calls.size(), feltByTheEnd);
}

// The two ends that need a living snake use a shake of 100 s, so the burst cannot come first; the
// burst itself uses 0.1 s, about six steps.
INSTANTIATE_TEST_SUITE_P(Ends, WarningStops,
                         testing::Values(ShakeEnd{"CoolingWhenTheFingerLifts", 100.0f,
                                                  [](SnakeCourse& s) {
                                                    s.Release();
                                                    // Letting go takes effect in a frame update, and so
                                                    // does the warning's look at the snake; no physics
                                                    // step is needed for either.
                                                    s.FrameWithoutTick();
                                                  },
                                                  [](const game::PlayerController& pc) { return !pc.vibrateSpheres; }},
                                         ShakeEnd{"TheBurst", 0.1f,
                                                  [](SnakeCourse& s) {
                                                    // The result is not used here, because the ended
                                                    // function of this row makes the same check and the
                                                    // test asserts it.
                                                    s.TicksUntil([&] { return !s.pc().takeInput; }, 60);
                                                  },
                                                  [](const game::PlayerController& pc) { return !pc.takeInput; }},
                                         ShakeEnd{"TheNextLevel", 100.0f,
                                                  [](SnakeCourse& s) {
                                                    s.pc().ResetForNextLevel();
                                                    // The reset is called between frames, so one has to
                                                    // run before the warning can see that the shaking is
                                                    // over.
                                                    s.FrameWithoutTick();
                                                  },
                                                  [](const game::PlayerController& pc) { return !pc.vibrateSpheres; }}),
                         [](const testing::TestParamInfo<ShakeEnd>& param) { return param.param.name; });

}  // namespace
