#pragma once
// Reads a generated sound back and judges it the way the game needs it: a well-formed mono 16-bit
// 44.1 kHz file of the intended length and loudness, with headroom, silent at both ends (or, for a
// loop, joining its end to its start without a step), and small. Then judges the bank as a whole:
// the sounds' loudness in the order the game needs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snake::soundgen {

struct SoundLimits {
  double minSeconds = 0.0;
  double maxSeconds = 10.0;
  double maxPeakDbfs = -3.0;
  double minPeakDbfs = -24.0;  // below this a sound is all but lost on a phone speaker
  // The first and last few samples must stay below this, or playback starts or stops with a click.
  double maxEdgeDbfs = -40.0;
  std::size_t edgeSamples = 4;
  std::size_t maxBytes = 200 * 1024;
  // The integrated loudness it is balanced to, within the tolerance; none: any.
  std::optional<double> loudnessLufs;
  double loudnessToleranceLu = 0.5;
  // Played over and over: the ends need not be silent, but the step from the last sample to the
  // first may be no steeper than the sound's own steepest step, or every repeat clicks.
  bool loops = false;
};

struct SoundReport {
  std::size_t bytes = 0;
  double seconds = 0.0;
  double peakDbfs = -200.0;  // -200 stands for digital silence
  double rmsDbfs = -200.0;
  double loudnessLufs = -200.0;       // integrated loudness (Loudness.h)
  double startDbfs = -200.0;          // loudest of the first edgeSamples
  double endDbfs = -200.0;            // loudest of the last edgeSamples
  std::vector<std::string> problems;  // empty when the sound passes

  bool ok() const { return problems.empty(); }
};

// What a sound is for, which decides where its loudness must sit among the others.
enum class SoundRole {
  Loudest,     // must stand out above every other sound
  Event,       // marks something that happens in play
  Feedback,    // short answers to the finger (taps, drops): kept out of the order
  Background,  // under everything that marks an event
};

struct MeasuredSound {
  std::string fileName;
  SoundRole role = SoundRole::Event;
  double loudnessLufs = -200.0;
};

class SoundCheck {
 public:
  static constexpr double kLoudestMarginLu = 2.0;     // over every other sound
  static constexpr double kBackgroundMarginLu = 6.0;  // under every event

  static SoundReport Run(std::span<const std::uint8_t> fileBytes, const SoundLimits& limits);
  // The loudness order of the bank; one line per sound out of place.
  static std::vector<std::string> Balance(std::span<const MeasuredSound> sounds);
};

}  // namespace snake::soundgen
