#include "SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Synth.h"
#include "WavFile.h"

namespace soundgen {
namespace {

double PeakDbfs(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  if (peak == 0) return -200.0;
  return 20.0 * std::log10(peak / 32768.0);
}

template <typename... Args>
std::string Format(const char* pattern, Args... args) {
  char text[160];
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
  std::string error;
  const auto wav = WavFile::Decode(fileBytes, error);
  if (!wav) {
    report.problems.push_back(error);
    return report;
  }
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
  if (samples.empty()) {
    report.problems.push_back("no samples");
    return report;
  }

  report.peakDbfs = PeakDbfs(samples);
  if (report.peakDbfs >= limits.maxPeakDbfs) {
    report.problems.push_back(Format("peak %.2f dBFS is not below %.2f dBFS", report.peakDbfs, limits.maxPeakDbfs));
  }
  if (report.peakDbfs < limits.minPeakDbfs) {
    report.problems.push_back(
        Format("peak %.2f dBFS is below %.2f dBFS: too quiet to hear", report.peakDbfs, limits.minPeakDbfs));
  }
  const std::size_t edge = std::min(limits.edgeSamples, samples.size());
  report.startDbfs = PeakDbfs(samples.first(edge));
  report.endDbfs = PeakDbfs(samples.last(edge));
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

}  // namespace soundgen
