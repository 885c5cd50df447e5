#pragma once
// Reads a generated sound back and judges it the way the game needs it: a well-formed mono 16-bit
// 44.1 kHz file of the intended length, with headroom, silent at both ends, and small.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

struct SoundLimits {
  double minSeconds = 0.0;
  double maxSeconds = 10.0;
  double maxPeakDbfs = -3.0;
  double minPeakDbfs = -24.0;  // below this a sound is all but lost on a phone speaker
  // The first and last few samples must stay below this, or playback starts or stops with a click.
  double maxEdgeDbfs = -40.0;
  std::size_t edgeSamples = 4;
  std::size_t maxBytes = 200 * 1024;
};

struct SoundReport {
  std::size_t bytes = 0;
  double seconds = 0.0;
  double peakDbfs = -200.0;           // -200 stands for digital silence
  double startDbfs = -200.0;          // loudest of the first edgeSamples
  double endDbfs = -200.0;            // loudest of the last edgeSamples
  std::vector<std::string> problems;  // empty when the sound passes

  bool ok() const { return problems.empty(); }
};

class SoundCheck {
 public:
  static SoundReport Run(std::span<const std::uint8_t> fileBytes, const SoundLimits& limits);
};

}  // namespace soundgen
