#pragma once
// Mono 16-bit PCM in a RIFF/WAVE container: the only shape the game's sounds take.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Result.h"

namespace snake::soundgen {

class WavFile {
 public:
  // A canonical 44-byte header ("fmt " chunk of 16 bytes) followed by the "data" chunk.
  static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples, int sampleRate);
  // Reads mono 16-bit PCM back, skipping chunks other than "fmt " and "data". Bad input is an
  // error placed at its byte ("byte N").
  static snake::Result<WavFile> Decode(std::span<const std::uint8_t> bytes);

  int sampleRate = 0;  // Hz
  std::vector<std::int16_t> samples;
};

}  // namespace snake::soundgen
