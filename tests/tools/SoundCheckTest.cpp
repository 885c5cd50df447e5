#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SoundCheck.h"
#include "Synth.h"
#include "WavFile.h"

namespace soundgen {
namespace {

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
  NormalizePeak(buffer, -6.0);
  return buffer;
}

SoundReport CheckBuffer(const Buffer& buffer, const SoundLimits& limits) {
  return SoundCheck::Run(WavFile::Encode(ToPcm16(buffer), kSampleRate), limits);
}

TEST(SoundCheck, PassesAFadedToneAndMeasuresIt) {
  const SoundReport report = CheckBuffer(GoodTone(), TenthOfASecond());
  EXPECT_TRUE(report.ok()) << report.problems.front();
  EXPECT_EQ(report.bytes, 44u + 2u * 4410u);
  EXPECT_NEAR(report.seconds, 0.1, 1e-9);
  EXPECT_NEAR(report.peakDbfs, -6.0, 0.01);
  EXPECT_LT(report.startDbfs, -60.0);
  EXPECT_LT(report.endDbfs, -60.0);
}

struct Fault {
  const char* name;
  std::function<void(Buffer&, SoundLimits&)> spoil;
  const char* expected;  // a regular expression for the one problem reported
};

void PrintTo(const Fault& value, std::ostream* out) {
  *out << value.name;
}

class SoundCheckFlags : public testing::TestWithParam<Fault> {};

TEST_P(SoundCheckFlags, TheOneFaultPresent) {
  Buffer buffer = GoodTone();
  SoundLimits limits = TenthOfASecond();
  GetParam().spoil(buffer, limits);
  const SoundReport report = CheckBuffer(buffer, limits);
  ASSERT_EQ(report.problems.size(), 1u);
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
                    Fault{"Empty",
                          [](Buffer& b, SoundLimits& l) {
                            b.clear();
                            l.minSeconds = 0.0;
                          },
                          "no samples"}),
    [](const testing::TestParamInfo<Fault>& param) { return param.param.name; });

TEST(SoundCheck, ReportsAnUnreadableFileWithTheDecodersReason) {
  const std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const SoundReport report = SoundCheck::Run(bytes, TenthOfASecond());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems.front(), "byte 4: RIFF size 0 does not match the file's 4 bytes after it");
}

TEST(SoundCheck, FlagsAFileAtTheWrongSampleRate) {
  const std::vector<std::int16_t> pcm = ToPcm16(GoodTone());
  const SoundReport report = SoundCheck::Run(WavFile::Encode(pcm, 22050), TenthOfASecond());
  EXPECT_FALSE(report.ok());
  EXPECT_EQ(report.problems.front(), "sample rate is 22050 Hz, not 44100");
}

}  // namespace
}  // namespace soundgen
