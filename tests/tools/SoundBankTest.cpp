#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SoundBank.h"
#include "Synth.h"
#include "WavFile.h"

namespace soundgen {
namespace {}  // namespace

// Failures name the file rather than dumping the recipe's bytes.
void PrintTo(const SoundRecipe& recipe, std::ostream* out) {
  *out << recipe.fileName;
}

namespace {

class EverySound : public testing::TestWithParam<SoundRecipe> {};

TEST_P(EverySound, PassesItsOwnCheck) {
  const SoundReport report = SoundCheck::Run(WavFile::Encode(GetParam().render(), kSampleRate), GetParam().limits);
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

TEST_P(EverySound, RendersTheSameSamplesEveryTime) {
  EXPECT_EQ(GetParam().render(), GetParam().render());
}

// The files the game ships are what the tool makes now; a change to a recipe without rerunning
// the tool fails here.
TEST_P(EverySound, MatchesTheShippedFile) {
  const std::filesystem::path path = std::filesystem::path(SOUNDGEN_CONTENT_SOUNDS) / GetParam().fileName;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing: run soundgen content/sounds";
  const std::vector<std::uint8_t> shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(shipped == WavFile::Encode(GetParam().render(), kSampleRate))
      << path << " is stale: run soundgen content/sounds";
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
  const std::vector<std::int16_t> pcm = Recipe(rise.fileName).render();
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

}  // namespace
}  // namespace soundgen
