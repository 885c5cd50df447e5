#include "SoundBank.h"

#include <array>
#include <cmath>
#include <numbers>

#include "Loops.h"
#include "Synth.h"

using namespace snake;

namespace snake::soundgen {
namespace {

SoundLimits Lasting(double minSeconds, double maxSeconds, double loudnessLufs) {
  SoundLimits limits;
  limits.minSeconds = minSeconds;
  limits.maxSeconds = maxSeconds;
  limits.loudnessLufs = loudnessLufs;
  return limits;
}

SoundLimits Looping(double seconds, double loudnessLufs, std::size_t maxBytes) {
  SoundLimits limits = Lasting(seconds - 0.001, seconds + 0.001, loudnessLufs);
  limits.loops = true;
  limits.maxBytes = maxBytes;
  return limits;
}

Buffer Finish(Buffer& buffer, double fadeInTime, double fadeOutTime) {
  ApplyFades(buffer, fadeInTime, fadeOutTime);
  return std::move(buffer);
}

// Heard several times a second while steering, so it is quiet, short and has no strong pitch: a
// falling woody knock with a breath of noise on the attack.
Buffer ShapeClick() {
  Buffer buffer = MakeBuffer(0.05);
  AddTone(buffer, {.length = 0.05,
                   .startHz = 820.0,
                   .endHz = 560.0,
                   .glideTime = 0.012,
                   .amplitude = 0.7,
                   .attackTime = 0.0008,
                   .decayTime = 0.009,
                   .overtones = {{.ratio = 2.31, .gain = 0.22, .decayScale = 0.35}}});
  Noise noise(0xC11C);
  OnePoleLowpass lowpass;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double t = SampleTime(i);
    buffer[i] += static_cast<float>(0.25 * std::exp(-t / 0.002)) * lowpass.Process(noise.Next(), 3000.0);
  }
  return Finish(buffer, 0.0012, 0.012);
}

// A UI tap: a soft rounded blip that lifts a little in pitch.
Buffer ShapeTap() {
  Buffer buffer = MakeBuffer(0.08);
  AddTone(buffer, {.length = 0.08,
                   .startHz = 660.0,
                   .endHz = 990.0,
                   .glideTime = 0.025,
                   .amplitude = 0.7,
                   .attackTime = 0.003,
                   .decayTime = 0.022,
                   .overtones = {{.ratio = 2.0, .gain = 0.12, .decayScale = 0.5}}});
  return Finish(buffer, 0.002, 0.015);
}

// The snake bursting, the loudest thing in the game: a deep thump under a wide pop, then a
// crackle of fragments thinning out. Rounded off hard, so it is dense and loud under the same
// peak as the rest.
Buffer ShapeBurst() {
  constexpr double kLength = 0.8;
  Buffer buffer = MakeBuffer(kLength);
  AddTone(buffer, {.length = kLength,
                   .startHz = 190.0,
                   .endHz = 48.0,
                   .glideTime = 0.14,
                   .amplitude = 0.5,
                   .attackTime = 0.002,
                   .decayTime = 0.22,
                   .overtones = {{.ratio = 2.0, .gain = 0.35, .decayScale = 0.5}}});

  Noise noise(0xB0257);
  Noise grains(0x6A41);
  BandPass popFilter;
  BandPass tailFilter;
  // Takes the hiss off the top so the crunch stays soft on small speakers.
  OnePoleLowpass soften;
  float grainLevel = 0.0f;
  const float grainFall = static_cast<float>(std::exp(-1.0 / (0.004 * kSampleRate)));
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double t = SampleTime(i);
    const float white = noise.Next();
    // The pop: a band of noise round 1.2 kHz, where the ear is keen, swelling in 1 ms.
    const double pop = 1.6 * (1.0 - std::exp(-t / 0.001)) * std::exp(-t / 0.11);

    // Fragments: short grains, dense at first and sparser as they scatter.
    const double grainsPerSecond = 20.0 + 260.0 * std::exp(-t / 0.18);
    if (0.5f * (grains.Next() + 1.0f) < grainsPerSecond / kSampleRate) {
      grainLevel = 0.4f + 0.6f * 0.5f * (grains.Next() + 1.0f);
    }
    grainLevel *= grainFall;
    const double tailCentre = 900.0 + 1900.0 * std::exp(-t / 0.2);
    const double tail = std::exp(-t / 0.35) * (0.9 * grainLevel + 0.15) * (1.0 - std::exp(-t / 0.006));

    const float mix = static_cast<float>(pop) * popFilter.Process(white, 1200.0, 0.9) +
                      static_cast<float>(tail) * 4.0f * tailFilter.Process(white, tailCentre, 1.4);
    buffer[i] += soften.Process(mix, 7000.0);
  }
  SoftClip(buffer, 5);
  return Finish(buffer, 0.001, 0.08);
}

// A chime tone: a clear fundamental with a faintly detuned twin for shimmer and bell-like partials
// that fade before it does.
Tone Chime(double startTime, double length, double hz, double amplitude, double decayTime) {
  return {.startTime = startTime,
          .length = length,
          .startHz = hz,
          .endHz = hz,
          .amplitude = amplitude,
          .attackTime = 0.002,
          .decayTime = decayTime,
          .overtones = {{.ratio = 1.003, .gain = 0.35, .decayScale = 1.0},
                        {.ratio = 2.0, .gain = 0.22, .decayScale = 0.5},
                        {.ratio = 3.0, .gain = 0.07, .decayScale = 0.3},
                        {.ratio = 4.17, .gain = 0.04, .decayScale = 0.2}}};
}

// A checkpoint lighting up: two bright notes a fifth apart, rising.
Buffer ShapeCheckpoint() {
  Buffer buffer = MakeBuffer(0.5);
  AddTone(buffer, Chime(0.0, 0.5, 1046.50, 0.45, 0.10));   // C6
  AddTone(buffer, Chime(0.11, 0.39, 1567.98, 0.5, 0.16));  // G6
  return Finish(buffer, 0.002, 0.05);
}

// Pulled into the portal: air rushing upward, with a soft tone sweeping beneath it, swelling
// towards the end and then gone.
Buffer ShapePortal() {
  constexpr double kLength = 1.0;
  Buffer buffer = MakeBuffer(kLength);
  Noise noise(0x9027A1);
  BandPass air;
  BandPass airHigh;
  double phase = 0.0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const double t = SampleTime(i);
    const double x = t / kLength;
    // Skewed swell: peaks about three quarters of the way through.
    const double swell = std::pow(x, 1.6) * std::pow(1.0 - x, 0.55) / 0.55;
    const double centre = 250.0 * std::pow(3200.0 / 250.0, x);
    const float white = noise.Next();
    const double whoosh = 1.1 * air.Process(white, centre, 2.5) + 0.4 * airHigh.Process(white, centre * 2.0, 4.0);
    const double hz = 140.0 * std::pow(880.0 / 140.0, x);
    phase = std::fmod(phase + 2.0 * std::numbers::pi * hz / kSampleRate, 2.0 * std::numbers::pi);
    const double tone = 0.22 * std::sin(phase) + 0.06 * std::sin(2.0 * phase);
    buffer[i] += static_cast<float>(swell * (whoosh + tone));
  }
  return Finish(buffer, 0.02, 0.08);
}

// Level complete: a quick rising major arpeggio on a soft mallet, the top note left to ring.
Buffer ShapeComplete() {
  constexpr double kLength = 1.0;
  constexpr std::array<double, 4> kNotes = {523.25, 659.25, 783.99, 1046.50};  // C5 E5 G5 C6
  constexpr double kStep = 0.09;                                               // s between notes
  Buffer buffer = MakeBuffer(kLength);
  for (std::size_t n = 0; n < kNotes.size(); ++n) {
    const double start = kStep * static_cast<double>(n);
    const bool top = n + 1 == kNotes.size();
    AddTone(buffer, {.startTime = start,
                     .length = kLength - start,
                     .startHz = kNotes[n],
                     .endHz = kNotes[n],
                     .amplitude = top ? 0.5 : 0.4,
                     .attackTime = 0.003,
                     .decayTime = top ? 0.3 : 0.16,
                     .overtones = {{.ratio = 2.0, .gain = 0.25, .decayScale = 0.5},
                                   {.ratio = 3.0, .gain = 0.08, .decayScale = 0.35},
                                   {.ratio = 4.0, .gain = 0.1, .decayScale = 0.2}}});
  }
  // A quiet octave sparkle on the last note.
  AddTone(buffer, Chime(kStep * 3.0, kLength - kStep * 3.0, 2093.0, 0.08, 0.2));
  return Finish(buffer, 0.002, 0.1);
}

// The balance, loudest first. The burst ends a run and must be heard over anything; the events
// of play sit a few LU under it; taps and drops are short and frequent, so quieter still; the
// music lies well under every event.
const std::array<SoundRecipe, 8> kBank = {{
    {"burst.wav", SoundRole::Loudest, Lasting(0.7, 0.9, -13.0), ShapeBurst},
    {"checkpoint.wav", SoundRole::Event, Lasting(0.4, 0.6, -16.0), ShapeCheckpoint},
    {"complete.wav", SoundRole::Event, Lasting(0.9, 1.1, -16.0), ShapeComplete},
    {"portal.wav", SoundRole::Event, Lasting(0.9, 1.1, -17.0), ShapePortal},
    {"warning.wav", SoundRole::Event, Looping(kWarningPeriod, -18.0, 200 * 1024), ShapeWarning},
    {"tap.wav", SoundRole::Feedback, Lasting(0.06, 0.1, -24.0), ShapeTap},
    {"click.wav", SoundRole::Feedback, Lasting(0.04, 0.06, -36.0), ShapeClick},
    {"music.wav", SoundRole::Background, Looping(kMusicPeriod, -28.0, 1024 * 1024), ShapeMusic},
}};

}  // namespace

std::vector<std::int16_t> SoundRecipe::Render() const {
  Buffer buffer = shape();
  NormalizeLoudness(buffer, limits.loudnessLufs.value_or(-20.0));
  return ToPcm16(buffer);
}

std::span<const SoundRecipe> SoundBank() {
  return kBank;
}

}  // namespace snake::soundgen
