#pragma once
// The trust boundary of a sound file: its WAV header read with every chunk checked against the
// bytes, and its format held to what the mixer can convert without blowing up. The mixer
// resamples a clip to the device's rate in buffers sized by the ratio of the two, so a clip that
// claims one sample a second asks for tens of thousands of times its size; a clip is also decoded
// whole, so its decoded size is bounded before it is decoded.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace snake::engine {

constexpr int kMinWavRate = 8000;
constexpr int kMaxWavRate = 192000;
constexpr int kMaxWavChannels = 2;
// A clip decoded for the device; about three minutes of 44.1 kHz stereo.
constexpr std::uint64_t kMaxDecodedClipBytes = 32u << 20;
// How far into a streamed file its format chunk may be.
constexpr std::size_t kWavHeaderSearchBytes = 64u << 10;

struct WavFormat {
  int channels = 0;
  int rate = 0;
  int bitsPerSample = 0;
  bool floatSamples = false;
  std::uint64_t frames = 0;  // in the data chunk, as far as the bytes hold it; 0 when not reached
};

// The device a clip is decoded for: its rate, channels and bytes a sample.
struct WavTarget {
  int rate = 44100;
  int channels = 1;
  int bytesPerSample = 2;
};

// Reads the header at the start of `bytes` (a whole clip, or the first bytes of a streamed file:
// then `whole` is false and only the format is needed): its format when the sound can be trusted,
// else why not ("a rate of 1 Hz, outside 8000 to 192000 Hz").
snake::Result<WavFormat> ReadWavHeader(std::string_view bytes, bool whole);
// Fails, saying why, when a clip of this format is too large once decoded for the device.
snake::Result<void> CheckDecodedClipSize(const WavFormat& format, const WavTarget& target);

}  // namespace snake::engine
