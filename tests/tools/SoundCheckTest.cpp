/*
 * Checks the sound checker by starting from one tone that passes and breaking a single thing at a
 * time. Samples are encoded to a WAV file in memory and run through SoundCheck::Run, so the
 * checker sees file bytes just as it would from disk. The balance cases skip audio altogether and
 * hand over loudness figures directly. Problems are compared as text, so rewording a message in
 * the checker means changing the expectations here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SoundCheck.h"
#include "Synth.h"
#include "WavFile.h"

using namespace snake;

namespace snake::soundgen {
namespace {

// Leaves 0.01 s either side of the 0.1 s tone: at 44100 Hz the lower bound is 3969 samples,
// against the tone's 4410.
SoundLimits TenthOfASecond() {
  SoundLimits limits;
  limits.minSeconds = 0.09;
  limits.maxSeconds = 0.11;
  return limits;
}

// A 0.1 s 440 Hz tone at -6 dBFS with proper fades: everything a good sound should be.
Buffer GoodTone() {
  Buffer buffer = MakeBuffer(0.1);
  AddTone(buffer, {.length = 0.1, .amplitude = 0.5, .decayTime = 1.0, .overtones = {}});
  ApplyFades(buffer, 0.005, 0.005);
  // Normalizing comes after the fades, so the peak of the finished samples is what lands on -6
  // dBFS.
  NormalizePeak(buffer, -6.0);
  return buffer;
}

SoundReport CheckBuffer(const Buffer& buffer, const SoundLimits& limits) {
  // The figures are measured on samples rounded to 16 bits, not on the float buffer, which is one
  // reason the level checks allow a tolerance.
  return SoundCheck::Run(WavFile::Encode(ToPcm16(buffer), kSampleRate), limits);
}

TEST(SoundCheck, PassesAFadedToneAndMeasuresIt) {
  const SoundReport report = CheckBuffer(GoodTone(), TenthOfASecond());
  // The streamed front() is evaluated only when the expectation fails, so it does not touch the
  // empty list of a passing report.
  EXPECT_TRUE(report.ok()) << report.problems.front();
  EXPECT_EQ(report.bytes, 44u + 2u * 4410u);
  EXPECT_NEAR(report.seconds, 0.1, 1e-9);
  EXPECT_NEAR(report.peakDbfs, -6.0, 0.01);
  EXPECT_LT(report.startDbfs, -60.0);
  EXPECT_LT(report.endDbfs, -60.0);
}

// One way to spoil the good tone or its limits. A case must break exactly one rule, since the test
// rejects a second problem.
struct Fault {
  const char* name;
  std::function<void(Buffer&, SoundLimits&)> spoil;
  const char* expected;  // a regular expression for the one problem reported
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Fault;
// failures then show the case's name.
void PrintTo(const Fault& value, std::ostream* out) {
  *out << value.name;
}

class SoundCheckFlags : public testing::TestWithParam<Fault> {};

TEST_P(SoundCheckFlags, TheOneFaultPresent) {
  Buffer buffer = GoodTone();
  SoundLimits limits = TenthOfASecond();
  GetParam().spoil(buffer, limits);
  const SoundReport report = CheckBuffer(buffer, limits);
  // ASSERT rather than EXPECT: the next line calls front(), which must not run on an empty list.
  ASSERT_EQ(report.problems.size(), 1u);
  // MatchesRegex has to match the whole message, not just a part of it, which is why dots and
  // brackets are escaped in the cases.
  EXPECT_THAT(report.problems.front(), testing::MatchesRegex(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SoundCheckFlags,
    testing::Values(Fault{"TooLoud", [](Buffer& b, SoundLimits&) { NormalizePeak(b, -2.0); },
                          "peak -2\\.00 dBFS is not below -3\\.00 dBFS"},
                    Fault{"TooQuiet", [](Buffer& b, SoundLimits&) { NormalizePeak(b, -30.0); },
                          "peak -30\\.00 dBFS is below -24\\.00 dBFS: too quiet to hear"},
                    // A tone cut in mid-swing instead of faded.
                    Fault{"StartsAbruptly", [](Buffer& b, SoundLimits&) { b.erase(b.begin(), b.begin() + 300); },
                          "starts at -[0-9]+\\.[0-9] dBFS, not below -40\\.0 dBFS \\(a click\\)"},
                    Fault{"EndsAbruptly", [](Buffer& b, SoundLimits&) { b.resize(b.size() - 280); },
                          "ends at -[0-9]+\\.[0-9] dBFS, not below -40\\.0 dBFS \\(a click\\)"},
                    // Cut from the middle, so both ends stay faded.
                    Fault{"TooShort", [](Buffer& b, SoundLimits&) { b.erase(b.begin() + 1000, b.begin() + 2410); },
                          "length 0\\.068 s is outside 0\\.090\\.\\.0\\.110 s"},
                    Fault{"TooLong", [](Buffer& b, SoundLimits&) { b.resize(6000, 0.0f); },
                          "length 0\\.136 s is outside 0\\.090\\.\\.0\\.110 s"},
                    Fault{"TooBig", [](Buffer&, SoundLimits& l) { l.maxBytes = 8000; },
                          "file is 8864 bytes, over the limit of 8000"},
                    Fault{"OffItsLoudness", [](Buffer&, SoundLimits& l) { l.loudnessLufs = -30.0; },
                          "loudness -[0-9]+\\.[0-9]+ LUFS is not within 0\\.5 LU of -30\\.00 LUFS"},
                    // A loop cut in mid-swing: every repeat would click where the end meets the start.
                    Fault{"LoopWithAStepAtItsSeam",
                          [](Buffer& b, SoundLimits& l) {
                            l.loops = true;
                            l.minSeconds = 0.0;
                            // The end now stops in full swing while the start is still faded in,
                            // so the wrap from last sample to first is a jump. The loud end must
                            // not be reported separately: for a loop the seam is the one problem
                            // expected.
                            b.resize(b.size() - 280);
                          },
                          "the loop's seam steps [0-9]+, more than the [0-9]+ of its steepest step \\(a click at every "
                          "repeat\\)"},
                    Fault{"Empty",
                          [](Buffer& b, SoundLimits& l) {
                            b.clear();
                            // With no minimum, a length of 0 s cannot count as too short as well.
                            l.minSeconds = 0.0;
                          },
                          "no samples"}),
    [](const testing::TestParamInfo<Fault>& param) { return param.param.name; });

TEST(SoundCheck, PassesALoopThatIsLoudAtItsEndsButJoinsWithoutAStep) {
  // 44 whole periods of 440 Hz in 0.1 s: the last sample leads into the first as any other does.
  Buffer buffer = MakeBuffer(0.1);
  // No attack and a practically endless decay keep the level flat, and no fades are applied, so
  // both ends stay loud.
  AddTone(buffer, {.length = 0.1, .amplitude = 0.5, .attackTime = 0.0, .decayTime = 1e9, .overtones = {}});
  SoundLimits limits = TenthOfASecond();
  limits.loops = true;
  const SoundReport report = CheckBuffer(buffer, limits);
  EXPECT_TRUE(report.ok()) << report.problems.front();
  // Proves the end really is loud, so the pass above comes from the smooth seam and not from a
  // quiet ending.
  EXPECT_GT(report.endDbfs, -30.0);
}

struct BalanceCase {
  const char* name;
  std::vector<MeasuredSound> sounds;
  std::vector<std::string> problems;
};

void PrintTo(const BalanceCase& value, std::ostream* out) {
  *out << value.name;
}

class SoundBalance : public testing::TestWithParam<BalanceCase> {};

TEST_P(SoundBalance, NamesEverySoundOutOfOrder) {
  // Compares whole lists, so an extra, missing or reordered problem fails too.
  EXPECT_EQ(SoundCheck::Balance(GetParam().sounds), GetParam().problems);
}

// These three are in order by themselves: the burst is 3 LU above the chime, where 2 are needed,
// and the music 12 LU below it, where 6 are needed.
const MeasuredSound kBurst{"burst.wav", SoundRole::Loudest, -13.0};
const MeasuredSound kChime{"chime.wav", SoundRole::Event, -16.0};
const MeasuredSound kMusic{"music.wav", SoundRole::Background, -28.0};

// Each bad case changes one figure: a chime at -14.5 is only 1.5 LU under the burst, a tap at -12
// is 1 LU over it, and music at -20 is only 4 LU under the chime. InOrder also shows that feedback
// may be quieter than the music.
INSTANTIATE_TEST_SUITE_P(
    Orders, SoundBalance,
    testing::Values(BalanceCase{"InOrder", {kBurst, kChime, kMusic, {"tap.wav", SoundRole::Feedback, -36.0}}, {}},
                    BalanceCase{"LoudestByTooLittle",
                                {kBurst, {"chime.wav", SoundRole::Event, -14.5}, kMusic},
                                {"burst.wav (-13.00 LUFS) is not 2.0 LU louder than chime.wav (-14.50 LUFS)"}},
                    BalanceCase{"LoudestBelowAnother",
                                {kBurst, {"tap.wav", SoundRole::Feedback, -12.0}},
                                {"burst.wav (-13.00 LUFS) is not 2.0 LU louder than tap.wav (-12.00 LUFS)"}},
                    BalanceCase{"MusicTooCloseToAnEvent",
                                {kBurst, kChime, {"music.wav", SoundRole::Background, -20.0}},
                                {"music.wav (-20.00 LUFS) is not 6.0 LU quieter than chime.wav (-16.00 LUFS)"}}),
    [](const testing::TestParamInfo<BalanceCase>& param) { return param.param.name; });

TEST(SoundCheck, ReportsAnUnreadableFileWithTheDecodersReason) {
  // Twelve bytes in all: the size field sits at byte 4 and should count what follows it, the 4
  // bytes of "WAVE", but holds 0.
  const std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const SoundReport report = SoundCheck::Run(bytes, TenthOfASecond());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems.front(), "byte 4: RIFF size 0 does not match the file's 4 bytes after it");
}

TEST(SoundCheck, FlagsAFileAtTheWrongSampleRate) {
  const std::vector<std::int16_t> pcm = ToPcm16(GoodTone());
  const SoundReport report = SoundCheck::Run(WavFile::Encode(pcm, 22050), TenthOfASecond());
  EXPECT_FALSE(report.ok());
  // Only the first problem is checked, because 4410 samples at 22050 Hz last 0.2 s and may break
  // the length limit as well.
  EXPECT_EQ(report.problems.front(), "sample rate is 22050 Hz, not 44100");
}

}  // namespace
}  // namespace snake::soundgen
