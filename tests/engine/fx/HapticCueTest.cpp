// What the player feels: a cue's pulse, a pattern that repeats on game time while it is kept and
// ends on its stop without cutting short a pulse that came after it, and the vibration setting
// that silences all of it and is kept from run to run.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/fx/HapticCue.h"
#include "engine/fx/HapticSetting.h"
#include "engine/services/Services.h"
#include "support/FakeHapticOutput.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::services;
using testing_support::FakeHapticOutput;
using testing_support::SceneTestContext;
using testing_support::TempDir;

// A frame time and a period both exact in binary, so the pulses fall on known frames.
constexpr float kFrame = 0.125f;

// Each call makes a new object with its own cue, so two cues in one test share nothing but the
// output. The scene owns the component, so the reference holds only while ctx lives. The tests
// that pass 0 for every use the cue for single pulses through Play.
engine::HapticCue& Cue(SceneTestContext& ctx, float strength, float seconds, float every) {
  auto& cue = ctx.Create("Cue").AddComponent<engine::HapticCue>();
  cue.strength = strength;
  cue.seconds = seconds;
  cue.every = every;
  return cue;
}

TEST(HapticCue, APatternPulsesAtOnceThenEveryPeriodOfGameTimeUntilItStops) {
  SceneTestContext ctx;
  // Constructing the fake puts it in services.haptics and destroying it puts the null output back,
  // so it must exist before a cue pulses. Declared after ctx, it is also destroyed before it.
  FakeHapticOutput haptics;
  engine::HapticCue& cue = Cue(ctx, 0.5f, 0.1f, 0.25f);
  std::vector<std::uint64_t> pulseFrames;
  for (int i = 0; i < 7; ++i) {
    // The frame runs before Keep, so the first Keep falls on frame 1.
    ctx.RunFrame(kFrame);
    cue.Keep();
  }
  for (const auto& call : haptics.calls) {
    ASSERT_FALSE(call.stop);
    EXPECT_EQ(call.strength, 0.5f);
    EXPECT_EQ(call.seconds, 0.1f);
    pulseFrames.push_back(call.frame);
  }
  // The period of 0.25 s is two frames of 0.125 s, so seven kept frames pulse on 1, 3, 5 and 7.
  EXPECT_EQ(pulseFrames, (std::vector<std::uint64_t>{1, 3, 5, 7}));

  cue.Stop();
  // Four pulses and one stop make five calls.
  ASSERT_EQ(haptics.calls.size(), 5u);
  EXPECT_TRUE(haptics.calls.back().stop) << "the pattern's pulse ends with it";
  EXPECT_FALSE(cue.keeping());
  cue.Stop();
  EXPECT_EQ(haptics.calls.size(), 5u) << "a second stop stops nothing";

  ctx.RunFrame(kFrame);
  cue.Keep();
  EXPECT_EQ(haptics.calls.back().frame, 8u) << "kept again, it pulses at once";
}

TEST(HapticCue, AHitchDoesNotQueueUpThePulsesItRanOver) {
  SceneTestContext ctx;
  FakeHapticOutput haptics;
  engine::HapticCue& cue = Cue(ctx, 0.5f, 0.1f, 0.25f);
  ctx.RunFrame(kFrame);
  cue.Keep();
  ctx.RunFrame(engine::Time::kMaximumDeltaTime);
  cue.Keep();
  ctx.RunFrame(kFrame);
  // This Keep comes 0.125 s after the second pulse, half a period, so a third call here could only
  // be one owed from the long frame.
  cue.Keep();
  EXPECT_EQ(haptics.calls.size(), 2u) << "one pulse for the long frame, none owed after it";
}

TEST(HapticCue, StoppingAPatternDoesNotCutShortAPulseThatCameAfterIt) {
  SceneTestContext ctx;
  FakeHapticOutput haptics;
  engine::HapticCue& shake = Cue(ctx, 0.4f, 0.1f, 0.2f);
  engine::HapticCue& burst = Cue(ctx, 1.0f, 0.35f, 0.0f);
  ctx.RunFrame(kFrame);
  shake.Keep();
  burst.Play();
  // The order matters: the burst has replaced the shake's pulse by now, so a stop sent here would
  // end the burst instead.
  shake.Stop();
  ASSERT_EQ(haptics.calls.size(), 2u);
  EXPECT_EQ(haptics.calls[1].strength, 1.0f);
  EXPECT_TRUE(haptics.Stops().empty()) << "the burst is felt whole";
}

TEST(HapticCue, APulseThatIsNoPulseIsNotFelt) {
  SceneTestContext ctx;
  FakeHapticOutput haptics;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float strength, seconds;
  };
  // NaN needs its own cases because it compares false with every bound, so a plain "at or below
  // zero" check would let it through.
  for (const Case c : {Case{0, 0.1f}, Case{-1, 0.1f}, Case{nan, 0.1f}, Case{1, 0}, Case{1, -2}, Case{1, nan}}) {
    SCOPED_TRACE(testing::Message() << c.strength << " for " << c.seconds << " s");
    Cue(ctx, c.strength, c.seconds, 0).Play();
    EXPECT_TRUE(haptics.calls.empty());
  }
  // Values too large are clamped rather than refused: strength 7 becomes 1, and 60 s becomes 10 s.
  Cue(ctx, 7, 60, 0).Play();
  ASSERT_EQ(haptics.calls.size(), 1u);
  EXPECT_EQ(haptics.calls[0].strength, 1.0f) << "at most full strength";
  EXPECT_EQ(haptics.calls[0].seconds, 10.0f) << "and ten seconds";
}

TEST(VibrationSetting, OffFeelsNothingStopsWhatIsFeltAndIsKeptForTheNextRunBesideTheLevel) {
  // The directory is declared outside the inner block so that it outlives the first run and the
  // second can open on the same data.
  TempDir data;
  {
    SceneTestContext firstRun({}, 1, data.path());
    FakeHapticOutput haptics;
    services.store.SetInt("level", 5);
    EXPECT_TRUE(engine::VibrationOn()) << "on until the player turns it off";
    engine::HapticCue& cue = Cue(firstRun, 0.5f, 2.0f, 0);
    cue.Play();
    engine::SetVibrationOn(false);
    ASSERT_EQ(haptics.calls.size(), 2u);
    EXPECT_TRUE(haptics.calls[1].stop) << "a long pulse ends when vibration goes off";
    cue.Play();
    // Still the pulse and its stop: with vibration off, Play sends neither a pulse nor another
    // stop.
    EXPECT_EQ(haptics.calls.size(), 2u);
  }
  SceneTestContext nextRun({}, 1, data.path());
  FakeHapticOutput haptics;
  EXPECT_FALSE(engine::VibrationOn());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(services.store.GetInt(engine::kVibrationKey, -1), 0);
  EXPECT_EQ(services.store.GetInt("level", 0), 5);
  Cue(nextRun, 0.5f, 0.1f, 0).Play();
  EXPECT_TRUE(haptics.calls.empty());
  engine::ToggleVibration();
  Cue(nextRun, 0.5f, 0.1f, 0).Play();
  EXPECT_EQ(haptics.calls.size(), 1u);
}

// What the last run felt is the last run's: turning vibration off in the next stops nothing there.
TEST(VibrationSetting, APulseOfAnEarlierRunIsNotStoppedByTheNext) {
  {
    SceneTestContext firstRun;
    FakeHapticOutput haptics;
    // A pulse of 2 s with no frame run after it has not run its length when this run ends, so the
    // next run would have something to stop if it were remembered.
    Cue(firstRun, 0.5f, 2.0f, 0).Play();
    ASSERT_EQ(haptics.calls.size(), 1u);
  }
  SceneTestContext nextRun;
  FakeHapticOutput haptics;
  engine::SetVibrationOn(false);
  EXPECT_TRUE(haptics.calls.empty());
}

TEST(VibrationSetting, TheNullOutputIsInPlaceWithoutADevice) {
  SceneTestContext ctx;
  ASSERT_EQ(services.haptics, &engine::NullHapticOutput::Instance());
  {
    FakeHapticOutput haptics;
    EXPECT_EQ(services.haptics, &haptics);
  }
  EXPECT_EQ(services.haptics, &engine::NullHapticOutput::Instance());
  Cue(ctx, 1, 1, 0).Play();  // felt by nothing, and no harm done
}

}  // namespace
