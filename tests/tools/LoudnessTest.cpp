#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Loudness.h"
#include "Synth.h"

using namespace snake;

namespace snake::soundgen {
namespace {

Buffer Sine(double hz, double seconds, double peak) {
  Buffer buffer = MakeBuffer(seconds);
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = static_cast<float>(peak * std::sin(2.0 * std::numbers::pi * hz * SampleTime(i)));
  }
  return buffer;
}

LoudnessFigures Measure(const Buffer& buffer) {
  return MeasureLoudness(std::span<const float>(buffer), kSampleRate);
}

// The standard's own calibration: a 997 Hz sine peaking at -20 dBFS in one channel is -23 LUFS.
TEST(Loudness, ReadsTheCalibrationToneAsTheStandardDoes) {
  const LoudnessFigures figures = Measure(Sine(997.0, 2.0, 0.1));
  EXPECT_NEAR(figures.integratedLufs, -23.0, 0.05);
  EXPECT_NEAR(figures.rmsDbfs, -23.01, 0.01);
  EXPECT_NEAR(figures.peakDbfs, -20.0, 0.01);
}

TEST(Loudness, WeighsTrebleAboveBassAtTheSameLevel) {
  const double bass = Measure(Sine(100.0, 2.0, 0.1)).integratedLufs;
  const double treble = Measure(Sine(3000.0, 2.0, 0.1)).integratedLufs;
  EXPECT_GT(treble - bass, 4.0) << "bass " << bass << " LUFS, treble " << treble << " LUFS";
  EXPECT_NEAR(treble, -23.0 + 3.1, 0.3);
}

TEST(Loudness, LeavesLongSilenceOutButNotTheToneItFrames) {
  Buffer buffer = Sine(997.0, 2.0, 0.1);
  buffer.resize(MakeBuffer(12.0).size(), 0.0f);
  // Without the gate ten silent seconds would take 7.8 LU off; only the blocks that straddle the
  // tone's end are left in.
  EXPECT_NEAR(Measure(buffer).integratedLufs, -23.0, 0.5);
}

TEST(Loudness, MeasuresASoundShorterThanABlockAsOneBlockWithSilenceAfter) {
  // A tenth of the block's energy: 10 dB under the held tone.
  const double blip = Measure(Sine(997.0, 0.04, 0.1)).integratedLufs;
  EXPECT_NEAR(blip, -33.0, 0.1);
}

TEST(Loudness, CallsSilenceSilence) {
  const LoudnessFigures figures = Measure(MakeBuffer(1.0));
  EXPECT_EQ(figures.integratedLufs, -200.0);
  EXPECT_EQ(figures.rmsDbfs, -200.0);
  EXPECT_EQ(figures.peakDbfs, -200.0);
}

}  // namespace
}  // namespace snake::soundgen
