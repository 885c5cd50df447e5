/*
 * Judges sound files against their limits, first one at a time and then as a set. Run goes from
 * raw bytes to samples to measured figures and adds a line to the report for each limit missed, so
 * one pass can show several problems. Balance works only from names, roles and loudness, so the
 * files have to be measured before it is called. Neither keeps state between calls.
 */
#include "SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Loudness.h"
#include "Synth.h"
#include "WavFile.h"

using namespace snake;

namespace snake::soundgen {
namespace {

// Full scale is 32768, so a sample of -32768 reads exactly 0 dBFS. Against an edge limit of -40
// dBFS, a peak of 327 passes (-40.02) and 328 does not (-39.99).
double PeakDbfs(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  // log10(0) would be minus infinity; -200 is the report's figure for silence.
  if (peak == 0) return -200.0;
  return 20.0 * std::log10(peak / 32768.0);
}

// Worked out in int because two 16-bit samples can lie up to 65535 apart.
int Step(std::int16_t from, std::int16_t to) {
  return std::abs(static_cast<int>(to) - static_cast<int>(from));
}

// Arguments go through C varargs, so strings must be passed as c_str(). Text beyond 199 characters
// is cut off.
template <typename... Args>
std::string Format(const char* pattern, Args... args) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

}  // namespace

SoundReport SoundCheck::Run(std::span<const std::uint8_t> fileBytes, const SoundLimits& limits) {
  SoundReport report;
  report.bytes = fileBytes.size();
  if (report.bytes > limits.maxBytes) {
    report.problems.push_back("file is " + std::to_string(report.bytes) + " bytes, over the limit of " +
                              std::to_string(limits.maxBytes));
  }
  const auto wav = WavFile::Decode(fileBytes);
  if (!wav) {
    report.problems.push_back(wav.error().Message());
    return report;
  }
  // A wrong rate is recorded but does not end the check: the figures below use the file's own
  // rate, which Decode guarantees is above 0.
  if (wav->sampleRate != kSampleRate) {
    report.problems.push_back("sample rate is " + std::to_string(wav->sampleRate) + " Hz, not " +
                              std::to_string(kSampleRate));
  }

  const std::span<const std::int16_t> samples = wav->samples;
  report.seconds = static_cast<double>(samples.size()) / wav->sampleRate;
  if (report.seconds < limits.minSeconds || report.seconds > limits.maxSeconds) {
    report.problems.push_back(
        Format("length %.3f s is outside %.3f..%.3f s", report.seconds, limits.minSeconds, limits.maxSeconds));
  }
  // Must come before the edge and seam checks, since front() and back() are undefined on an empty
  // span. With minSeconds at 0 the length check alone would let an empty file through.
  if (samples.empty()) {
    report.problems.push_back("no samples");
    return report;
  }

  const LoudnessFigures loudness = MeasureLoudness(samples, wav->sampleRate);
  report.peakDbfs = loudness.peakDbfs;
  report.rmsDbfs = loudness.rmsDbfs;
  report.loudnessLufs = loudness.integratedLufs;
  // The upper limit is exclusive and the lower one inclusive: a peak exactly at maxPeakDbfs fails,
  // one exactly at minPeakDbfs passes.
  if (report.peakDbfs >= limits.maxPeakDbfs) {
    report.problems.push_back(Format("peak %.2f dBFS is not below %.2f dBFS", report.peakDbfs, limits.maxPeakDbfs));
  }
  if (report.peakDbfs < limits.minPeakDbfs) {
    report.problems.push_back(
        Format("peak %.2f dBFS is below %.2f dBFS: too quiet to hear", report.peakDbfs, limits.minPeakDbfs));
  }
  if (limits.loudnessLufs && std::abs(report.loudnessLufs - *limits.loudnessLufs) > limits.loudnessToleranceLu) {
    report.problems.push_back(Format("loudness %.2f LUFS is not within %.1f LU of %.2f LUFS", report.loudnessLufs,
                                     limits.loudnessToleranceLu, *limits.loudnessLufs));
  }
  // In a sound shorter than edgeSamples both edges cover the whole of it, and first() and last()
  // stay within range.
  const std::size_t edge = std::min(limits.edgeSamples, samples.size());
  report.startDbfs = PeakDbfs(samples.first(edge));
  report.endDbfs = PeakDbfs(samples.last(edge));
  if (limits.loops) {
    // Samples 0, 100, 50 have steps of 100 and 50, and the seam from 50 back to 0 steps 50, so the
    // loop passes. A single sample has a seam of 0 and passes too.
    const int seam = Step(samples.back(), samples.front());
    int steepest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) steepest = std::max(steepest, Step(samples[i - 1], samples[i]));
    if (seam > steepest) {
      report.problems.push_back("the loop's seam steps " + std::to_string(seam) + ", more than the " +
                                std::to_string(steepest) + " of its steepest step (a click at every repeat)");
    }
    // A loop's start and end levels are reported but not held to maxEdgeDbfs.
    return report;
  }
  if (report.startDbfs >= limits.maxEdgeDbfs) {
    report.problems.push_back(
        Format("starts at %.1f dBFS, not below %.1f dBFS (a click)", report.startDbfs, limits.maxEdgeDbfs));
  }
  if (report.endDbfs >= limits.maxEdgeDbfs) {
    report.problems.push_back(
        Format("ends at %.1f dBFS, not below %.1f dBFS (a click)", report.endDbfs, limits.maxEdgeDbfs));
  }
  return report;
}

// Visits each pair in both orders, so each rule needs writing only one way round. Two sounds
// marked Loudest cannot both lead by the margin, so at least one line results.
std::vector<std::string> SoundCheck::Balance(std::span<const MeasuredSound> sounds) {
  std::vector<std::string> problems;
  for (const MeasuredSound& high : sounds) {
    for (const MeasuredSound& low : sounds) {
      // Compared by address, so two entries with equal names or figures are still checked against
      // each other.
      if (&high == &low) continue;
      const double gap = high.loudnessLufs - low.loudnessLufs;
      // Applies whatever the other sound's role is, Feedback included.
      if (high.role == SoundRole::Loudest && gap < kLoudestMarginLu) {
        problems.push_back(Format("%s (%.2f LUFS) is not %.1f LU louder than %s (%.2f LUFS)", high.fileName.c_str(),
                                  high.loudnessLufs, kLoudestMarginLu, low.fileName.c_str(), low.loudnessLufs));
      }
      // Leaves Event and Loudest as the louder side. An Event at -16 LUFS over a Background at -21
      // has a gap of 5, under the 6 required, and is reported against the Background.
      if (low.role == SoundRole::Background && high.role != SoundRole::Background && high.role != SoundRole::Feedback &&
          gap < kBackgroundMarginLu) {
        problems.push_back(Format("%s (%.2f LUFS) is not %.1f LU quieter than %s (%.2f LUFS)", low.fileName.c_str(),
                                  low.loudnessLufs, kBackgroundMarginLu, high.fileName.c_str(), high.loudnessLufs));
      }
    }
  }
  return problems;
}

}  // namespace snake::soundgen
