#pragma once
// The building blocks the sounds are made of: float buffers at a fixed rate, tones with a pitch
// glide and a decaying envelope, seeded noise and two small filters. Nothing here reads a clock or
// a global random source, so every run makes the same samples.

#include <cstdint>
#include <vector>

namespace snake::soundgen {

constexpr int kSampleRate = 44100;  // Hz

using Buffer = std::vector<float>;  // mono, nominally in [-1, 1]

Buffer MakeBuffer(double seconds);
double SampleTime(std::size_t index);  // seconds

// One partial above a tone's fundamental.
struct Overtone {
  double ratio = 2.0;       // of the fundamental's frequency
  double gain = 0.5;        // of the fundamental's amplitude
  double decayScale = 0.5;  // of the fundamental's decay time; bright partials die first
};

struct Tone {
  double startTime = 0.0;  // s into the buffer
  double length = 0.1;     // s; the tone is silent after it
  double startHz = 440.0;
  double endHz = 440.0;    // reached at the end of glideTime, along an exponential (musical) path
  double glideTime = 0.0;  // s; 0 means the whole length
  double amplitude = 0.5;
  double attackTime = 0.002;  // s of raised-cosine rise
  double decayTime = 0.1;     // s, time constant of the exponential fall after the attack
  std::vector<Overtone> overtones;
};

// Mixes the tone into the buffer.
void AddTone(Buffer& buffer, const Tone& tone);

// White noise from a fixed seed (xorshift32).
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  float Next();  // in [-1, 1)

 private:
  std::uint32_t state_;
};

class OnePoleLowpass {
 public:
  float Process(float input, double cutoffHz);

 private:
  float state_ = 0.0f;
};

// Chamberlin state-variable filter, band-pass output; stable for centres well below a sixth of the
// sample rate.
class BandPass {
 public:
  float Process(float input, double centreHz, double q);

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

// Raised-cosine fades at both ends, so the first and last samples are silent and nothing clicks.
void ApplyFades(Buffer& buffer, double fadeInTime, double fadeOutTime);
// Scales the buffer so its largest magnitude sits at the given level (dBFS, below 0).
void NormalizePeak(Buffer& buffer, double peakDbfs);
// Scales the buffer to an integrated loudness (LUFS, see Loudness.h).
void NormalizeLoudness(Buffer& buffer, double loudnessLufs);
// Rounds off the loudest peaks (tanh) after scaling the buffer's peak to 1: denser, so a sound can
// be louder under the same peak. A drive of 1 barely bends; 3 squashes the peaks hard.
void SoftClip(Buffer& buffer, double drive);
std::vector<std::int16_t> ToPcm16(const Buffer& buffer);

}  // namespace snake::soundgen
