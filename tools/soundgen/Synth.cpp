/*
 * Makes and shapes sound in float buffers, then turns it into 16-bit samples. Tones are added into
 * a zeroed buffer, while the noise source and filters hand out one sample per call and carry their
 * state from call to call. Fades, normalizing and clipping then rework the whole buffer in place,
 * and conversion to PCM comes last because it clamps whatever is still beyond full scale.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Loudness.h"

using namespace snake;

namespace snake::soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rises from 0 to 1 over attackTime, then falls to about 0.37 after each further decayTime. Both
// branches give 1 where they meet, so there is no jump. An attackTime of 0 skips the cosine branch
// and its division.
double Envelope(double t, double attackTime, double decayTime) {
  if (t < 0.0) return 0.0;
  if (t < attackTime) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attackTime);
  return std::exp(-(t - attackTime) / decayTime);
}

}  // namespace

Buffer MakeBuffer(double seconds) {
  return Buffer(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
}

double SampleTime(std::size_t index) {
  return static_cast<double>(index) / kSampleRate;
}

// startHz must not be 0, as the glide is a ratio: from 440 to 880 Hz the halfway pitch is 440 *
// sqrt(2), about 622 Hz. After glideTime the pitch stays at endHz.
void AddTone(Buffer& buffer, const Tone& tone) {
  const double glideTime = tone.glideTime > 0.0 ? tone.glideTime : tone.length;
  const double glideRatio = tone.endHz / tone.startHz;
  // A negative start moves the whole tone to 0 rather than cutting off its beginning, while a tone
  // running past the buffer is cut at its end.
  const auto first = static_cast<std::size_t>(std::max(0L, std::lround(tone.startTime * kSampleRate)));
  const auto last = std::min(buffer.size(), first + static_cast<std::size_t>(std::lround(tone.length * kSampleRate)));
  // Phases are accumulated, not computed from t * frequency, so a glide stays continuous; each
  // partial keeps its own so that ratios need not be whole numbers.
  double phase = 0.0;
  std::vector<double> overtonePhases(tone.overtones.size(), 0.0);
  for (std::size_t i = first; i < last; ++i) {
    const double t = SampleTime(i - first);
    const double hz = tone.startHz * std::pow(glideRatio, std::min(t, glideTime) / glideTime);
    double value = std::sin(phase) * Envelope(t, tone.attackTime, tone.decayTime);
    for (std::size_t k = 0; k < tone.overtones.size(); ++k) {
      const Overtone& overtone = tone.overtones[k];
      // Partials past the top of the band would fold back as inharmonic whistles.
      if (hz * overtone.ratio < 0.45 * kSampleRate) {
        value += overtone.gain * std::sin(overtonePhases[k]) *
                 Envelope(t, tone.attackTime, tone.decayTime * overtone.decayScale);
      }
      // Advances even while the partial is muted, so one that drops back into the band resumes in
      // step. Wrapping at a full turn keeps the phase small and precise.
      overtonePhases[k] = std::fmod(overtonePhases[k] + kTwoPi * hz * overtone.ratio / kSampleRate, kTwoPi);
    }
    buffer[i] += static_cast<float>(tone.amplitude * value);
    phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
  }
}

// Xorshift can never leave a state of 0, so a zero seed is swapped for a fixed nonzero one.
Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

// The shifted state is at most 16777215; divided by 8388608 it lies from 0 to just under 2, and
// subtracting 1 centres it on zero.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits give an exactly representable float in [0, 1).
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

float OnePoleLowpass::Process(float input, double cutoffHz) {
  // The share of the remaining distance covered per sample: about 0.13 at 1000 Hz. It is worked
  // out on each call, so the cutoff can sweep.
  const auto k = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate));
  state_ += k * (input - state_);
  return state_;
}

// The update order matters: low_ takes the previous band_, high takes the new low_, and band_ then
// takes high. q must not be 0; a larger q means less damping and a narrower band.
float BandPass::Process(float input, double centreHz, double q) {
  const auto f = static_cast<float>(2.0 * std::sin(std::numbers::pi * centreHz / kSampleRate));
  const auto damping = static_cast<float>(1.0 / q);
  low_ += f * band_;
  const float high = input - low_ - damping * band_;
  band_ += f * high;
  return band_;
}

// A fade of 4 samples has gains 0, 0.15, 0.5 and 0.85, counted inwards from its end of the buffer.
// Fades that overlap multiply. A fade that rounds to 0 samples changes nothing.
void ApplyFades(Buffer& buffer, double fadeInTime, double fadeOutTime) {
  if (buffer.empty()) return;
  const auto fadeIn = std::min(buffer.size(), static_cast<std::size_t>(std::lround(fadeInTime * kSampleRate)));
  const auto fadeOut = std::min(buffer.size(), static_cast<std::size_t>(std::lround(fadeOutTime * kSampleRate)));
  for (std::size_t i = 0; i < fadeIn; ++i) {
    buffer[i] *= static_cast<float>(
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeIn)));
  }
  const std::size_t last = buffer.size() - 1;
  for (std::size_t i = 0; i < fadeOut; ++i) {
    buffer[last - i] *= static_cast<float>(
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeOut)));
  }
}

void NormalizePeak(Buffer& buffer, double peakDbfs) {
  float peak = 0.0f;
  for (float sample : buffer) peak = std::max(peak, std::abs(sample));
  // A silent buffer has no peak to scale by and stays as it is.
  if (peak <= 0.0f) return;
  const auto gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
  for (float& sample : buffer) sample *= gain;
}

void NormalizeLoudness(Buffer& buffer, double loudnessLufs) {
  const double measured = MeasureLoudness(std::span<const float>(buffer), kSampleRate).integratedLufs;
  // A reading of -200 means there is no loudness to scale from. Otherwise a buffer at -20 LUFS
  // sent to -14 gets a gain of about 2, with no limit on the resulting peak.
  if (measured <= -200.0) return;
  const auto gain = static_cast<float>(std::pow(10.0, (loudnessLufs - measured) / 20.0));
  for (float& sample : buffer) sample *= gain;
}

void SoftClip(Buffer& buffer, double drive) {
  NormalizePeak(buffer, 0.0);
  // Brings the peak back to 1 after tanh. At a drive of 3 a sample of 0.5 becomes about 0.91, at 1
  // about 0.61. The drive must not be 0, as tanh(0) is 0.
  const double scale = 1.0 / std::tanh(drive);
  for (float& sample : buffer) sample = static_cast<float>(scale * std::tanh(drive * sample));
}

std::vector<std::int16_t> ToPcm16(const Buffer& buffer) {
  std::vector<std::int16_t> pcm(buffer.size());
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    // Samples beyond full scale are flattened here, since they would not fit in 16 bits. Both
    // signs scale by 32767, so -32768 is never produced.
    const float clamped = std::clamp(buffer[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
  }
  return pcm;
}

}  // namespace snake::soundgen
