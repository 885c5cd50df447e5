#include "Loops.h"

#include <array>
#include <cmath>
#include <numbers>

using namespace snake;

namespace snake::soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double MidiHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// ---- Warning ---------------------------------------------------------------------------------

// Octave-spaced partials that all glide up one octave per period under a fixed bell over pitch:
// the top one fades out as the bottom one fades in, so the tone seems to rise for ever and the
// period joins its own start. Each partial's phase is written in closed form (not summed sample by
// sample) and starts where the partial below it ends, so the join is exact.
constexpr int kWarningOctaves = 5;
constexpr double kWarningLowestHz = 150.0;  // the bottom of the bell; its middle is near 850 Hz
constexpr int kWarningPulses = 12;          // beeps per period, 8 a second

}  // namespace

Buffer ShapeWarning() {
  Buffer buffer = MakeBuffer(kWarningPeriod);
  const double glideScale = kWarningPeriod / std::numbers::ln2;  // s: integral of 2^(t/T) dt is T/ln2 (2^(t/T) - 1)
  std::array<double, kWarningOctaves> startPhase{};
  for (int k = 1; k < kWarningOctaves; ++k) {
    startPhase[k] =
        std::fmod(startPhase[k - 1] + kTwoPi * kWarningLowestHz * std::pow(2.0, k - 1) * glideScale, kTwoPi);
  }
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double x = SampleTime(i) / kWarningPeriod;  // 0..1 through the period
    const double rise = std::pow(2.0, x);
    double value = 0.0;
    for (int k = 0; k < kWarningOctaves; ++k) {
      const double position = (k + x) / kWarningOctaves;  // 0..1 up the bell
      const double bell = 0.5 - 0.5 * std::cos(kTwoPi * position);
      const double phase = startPhase[k] + kTwoPi * kWarningLowestHz * std::pow(2.0, k) * glideScale * (rise - 1.0);
      // A third harmonic gives the beeps an edge a pure sine lacks.
      value += bell * (std::sin(phase) + 0.3 * std::sin(3.0 * phase));
    }
    const double pulse = std::sin(std::numbers::pi * kWarningPulses * x);
    buffer[i] = static_cast<float>(value * pulse * pulse);
  }
  return buffer;
}

namespace {

// ---- Music -----------------------------------------------------------------------------------

constexpr double kBeat = kMusicPeriod / 16.0;  // s
constexpr double kBar = 4.0 * kBeat;

struct Chord {
  int bass;                // MIDI note
  std::array<int, 3> pad;  // held through the bar
  std::array<int, 4> arpeggio;
};

// C, A minor, F, G: a calm turn round the home key, voiced close so nothing stands out.
constexpr std::array<Chord, 4> kChords = {{
    {36, {64, 67, 71}, {72, 76, 79, 83}},  // Cmaj7
    {45, {64, 67, 72}, {69, 72, 76, 79}},  // Am7
    {41, {64, 69, 72}, {65, 69, 72, 76}},  // Fmaj7
    {43, {62, 67, 71}, {67, 71, 74, 79}},  // G
}};
constexpr std::array<int, 8> kArpeggioOrder = {0, 1, 2, 3, 1, 2, 3, 2};

// A soft held voice: two slightly detuned sines, raised-cosine swell and release, so it starts
// and stops without a click wherever it falls.
void AddPad(Buffer& buffer, double startTime, double length, double hz, double amplitude) {
  constexpr double kSwell = 0.35;
  constexpr double kRelease = 0.6;
  const auto first = static_cast<std::size_t>(std::lround(startTime * kSampleRate));
  const auto count = static_cast<std::size_t>(std::lround((length + kRelease) * kSampleRate));
  for (std::size_t n = 0; n < count && first + n < buffer.size(); ++n) {
    const double t = SampleTime(n);
    double envelope = 1.0;
    if (t < kSwell) envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * t / kSwell);
    if (t > length) envelope = 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / kRelease);
    const double value = std::sin(kTwoPi * hz * 0.9985 * t) + std::sin(kTwoPi * hz * 1.0015 * t) +
                         0.15 * std::sin(kTwoPi * 2.0 * hz * t);
    buffer[first + n] += static_cast<float>(amplitude * envelope * value);
  }
}

// One period of the pattern, starting at `offset` seconds.
void AddPattern(Buffer& buffer, double offset) {
  for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
    const Chord& chord = kChords[bar];
    const double barStart = offset + kBar * static_cast<double>(bar);
    for (int note : chord.pad) AddPad(buffer, barStart, kBar - 0.2, MidiHz(note), 0.05);
    for (int half = 0; half < 2; ++half) {
      AddTone(buffer, {.startTime = barStart + 2.0 * kBeat * half,
                       .length = kBar,
                       .startHz = MidiHz(chord.bass),
                       .endHz = MidiHz(chord.bass),
                       .amplitude = 0.22,
                       .attackTime = 0.02,
                       .decayTime = 0.35,
                       .overtones = {{.ratio = 2.0, .gain = 0.3, .decayScale = 0.6}}});
    }
    for (std::size_t step = 0; step < kArpeggioOrder.size(); ++step) {
      const double hz = MidiHz(chord.arpeggio[kArpeggioOrder[step]]);
      AddTone(buffer, {.startTime = barStart + 0.5 * kBeat * static_cast<double>(step),
                       .length = kBar,
                       .startHz = hz,
                       .endHz = hz,
                       .amplitude = step % 2 == 0 ? 0.09 : 0.065,  // the beat a little above the off-beat
                       .attackTime = 0.004,
                       .decayTime = 0.2,
                       .overtones = {{.ratio = 2.0, .gain = 0.2, .decayScale = 0.4},
                                     {.ratio = 3.0, .gain = 0.05, .decayScale = 0.3}}});
    }
  }
}

}  // namespace

// Two periods are played and the second kept: the tails of the first ring on into it exactly as
// the tails of the last bar ring into the first when the loop repeats.
Buffer ShapeMusic() {
  Buffer twice = MakeBuffer(2.0 * kMusicPeriod);
  AddPattern(twice, 0.0);
  AddPattern(twice, kMusicPeriod);
  const std::size_t period = MakeBuffer(kMusicPeriod).size();
  return Buffer(twice.end() - static_cast<std::ptrdiff_t>(period), twice.end());
}

}  // namespace snake::soundgen
