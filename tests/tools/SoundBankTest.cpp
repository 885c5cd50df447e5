#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "Loops.h"
#include "Loudness.h"
#include "SoundBank.h"
#include "Synth.h"
#include "WavFile.h"

using namespace snake;

namespace snake::soundgen {
namespace {}  // namespace

// Failures name the file rather than dumping the recipe's bytes.
void PrintTo(const SoundRecipe& recipe, std::ostream* out) {
  *out << recipe.fileName;
}

namespace {

class EverySound : public testing::TestWithParam<SoundRecipe> {};

TEST_P(EverySound, PassesItsOwnCheck) {
  const SoundReport report = SoundCheck::Run(WavFile::Encode(GetParam().Render(), kSampleRate), GetParam().limits);
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

TEST_P(EverySound, RendersTheSameSamplesEveryTime) {
  EXPECT_EQ(GetParam().Render(), GetParam().Render());
}

// The files the game ships are what the tool makes now; a change to a recipe without rerunning
// the tool fails here.
TEST_P(EverySound, MatchesTheShippedFile) {
  const std::filesystem::path path = std::filesystem::path(SOUNDGEN_CONTENT_SOUNDS) / GetParam().fileName;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing: run soundgen content/sounds";
  const std::vector<std::uint8_t> shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(shipped == WavFile::Encode(GetParam().Render(), kSampleRate))
      << path << " is stale: run soundgen content/sounds";
}

std::vector<std::int16_t> ShippedSamples(const std::string& fileName) {
  std::ifstream in(std::filesystem::path(SOUNDGEN_CONTENT_SOUNDS) / fileName, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto wav = WavFile::Decode(bytes);
  if (!wav) throw std::runtime_error(fileName + ": " + wav.error().Message());
  return wav->samples;
}

// The game's files, as a player hears them against each other: the burst over everything, the
// music under every event.
TEST(SoundBank, TheShippedFilesKeepTheirLoudnessOrder) {
  std::vector<MeasuredSound> sounds;
  double loudestOther = -200.0;
  double burst = -200.0;
  for (const SoundRecipe& recipe : SoundBank()) {
    const double lufs = MeasureLoudness(ShippedSamples(recipe.fileName), kSampleRate).integratedLufs;
    sounds.push_back({recipe.fileName, recipe.role, lufs});
    if (recipe.fileName == "burst.wav") burst = lufs;
    else loudestOther = std::max(loudestOther, lufs);
  }
  EXPECT_EQ(SoundCheck::Balance(sounds), std::vector<std::string>{});
  EXPECT_GT(burst, loudestOther);
}

INSTANTIATE_TEST_SUITE_P(Bank, EverySound, testing::ValuesIn(SoundBank().begin(), SoundBank().end()),
                         [](const testing::TestParamInfo<SoundRecipe>& param) {
                           return param.param.fileName.substr(0, param.param.fileName.find('.'));
                         });

// Zero crossings per second over [from, to): a rough pitch for tones, a rough brightness for
// noise.
double CrossingRate(const std::vector<std::int16_t>& pcm, double from, double to) {
  const auto first = static_cast<std::size_t>(from * kSampleRate);
  const auto last = static_cast<std::size_t>(to * kSampleRate);
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) {
    if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
  }
  return crossings / (to - from);
}

const SoundRecipe& Recipe(const std::string& fileName) {
  for (const SoundRecipe& recipe : SoundBank()) {
    if (recipe.fileName == fileName) return recipe;
  }
  throw std::runtime_error("no recipe for " + fileName);
}

struct Rise {
  const char* fileName;
  double earlyFrom, earlyTo, lateFrom, lateTo;  // s
};

void PrintTo(const Rise& value, std::ostream* out) {
  *out << value.fileName;
}

class RisingSound : public testing::TestWithParam<Rise> {};

TEST_P(RisingSound, IsHigherLaterThanEarlier) {
  const Rise& rise = GetParam();
  const std::vector<std::int16_t> pcm = Recipe(rise.fileName).Render();
  const double early = CrossingRate(pcm, rise.earlyFrom, rise.earlyTo);
  const double late = CrossingRate(pcm, rise.lateFrom, rise.lateTo);
  EXPECT_GT(late, 1.3 * early) << "early " << early << "/s, late " << late << "/s";
}

INSTANTIATE_TEST_SUITE_P(Sounds, RisingSound,
                         testing::Values(Rise{"checkpoint.wav", 0.01, 0.1, 0.15, 0.4},
                                         Rise{"portal.wav", 0.15, 0.4, 0.6, 0.9},
                                         Rise{"complete.wav", 0.01, 0.08, 0.3, 0.6},
                                         Rise{"tap.wav", 0.003, 0.015, 0.03, 0.06}),
                         [](const testing::TestParamInfo<Rise>& param) {
                           const std::string name = param.param.fileName;
                           return name.substr(0, name.find('.'));
                         });

// Goertzel: the power of one frequency over [from, to) seconds.
double PowerAt(const std::vector<std::int16_t>& pcm, double hz, double from, double to) {
  const auto first = static_cast<std::size_t>(from * kSampleRate);
  const auto last = static_cast<std::size_t>(to * kSampleRate);
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kSampleRate);
  double previous = 0.0;
  double beforePrevious = 0.0;
  for (std::size_t i = first; i < last; ++i) {
    const double next = pcm[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = next;
  }
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// The warning's partials an octave apart from its lowest, a fraction x of the way up their climb.
double PartialsPower(const std::vector<std::int16_t>& pcm, double x, double from, double to) {
  double power = 0.0;
  for (int k = 1; k < 4; ++k) power += PowerAt(pcm, 150.0 * std::pow(2.0, k + x), from, to);
  return power;
}

// The warning keeps on rising: its partials stand where a climb puts them, higher late in the
// period than early, and not where a steady or falling tone would leave them.
TEST(Warning, ItsPartialsClimbThroughThePeriod) {
  const std::vector<std::int16_t> pcm = Recipe("warning.wav").Render();
  const double early = 0.2 * kWarningPeriod;
  const double late = 0.7 * kWarningPeriod;
  constexpr double kWindow = 0.05;
  EXPECT_GT(PartialsPower(pcm, 0.2, early, early + kWindow), 10.0 * PartialsPower(pcm, 0.7, early, early + kWindow));
  EXPECT_GT(PartialsPower(pcm, 0.7, late, late + kWindow), 10.0 * PartialsPower(pcm, 0.2, late, late + kWindow));
}

}  // namespace
}  // namespace snake::soundgen
