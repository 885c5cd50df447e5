/*
 * Measures mono samples in one pass, then gates the result. Each sample is scaled to full scale,
 * counted into the plain peak and RMS, and sent through two filters in series whose output is
 * kept. That weighted signal is cut into overlapping blocks, and the mean power of the blocks that
 * pass two successive gates becomes the integrated loudness. Both public overloads share one
 * template and differ only in their full-scale value.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace snake;

namespace snake::soundgen {
namespace {

// Replaces the logarithm of zero and equals the defaults in LoudnessFigures, so empty input and
// digital silence give the same figures.
constexpr double kSilenceDb = -200.0;
constexpr double kBlockSeconds = 0.4;
constexpr int kBlockSteps = 4;  // a new block every quarter block
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;

// A second-order filter with its coefficients already divided by a0. z1 and z2 carry over between
// samples, so each signal needs a fresh instance.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0.0;
  double z2 = 0.0;

  double Process(double x) {
    const double y = b0 * x + z1;
    // z1 must take the old z2, so it is updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the K-weighting from their analogue prototypes, so any sample rate gets the
// curve the standard tabulates at 48 kHz: a +4 dB shelf above about 1.7 kHz (the head's effect),
// then a high-pass near 38 Hz (the ear's weak bass).
Biquad HighShelf(int sampleRate) {
  constexpr double f0 = 1681.974450955533;
  constexpr double gainDb = 3.999843853973347;
  constexpr double q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / sampleRate);
  // The gain as a linear factor, about 1.58. It is reached at the top of the spectrum, while the
  // coefficients give exactly 1 at zero frequency.
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int sampleRate) {
  constexpr double f0 = 38.13547087602444;
  constexpr double q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / sampleRate);
  const double a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, which removes a constant offset.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double PowerToLufs(double meanSquare) {
  return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilenceDb;
}

double Integrated(const std::vector<double>& weighted, int sampleRate) {
  const auto blockLength = static_cast<std::size_t>(std::lround(kBlockSeconds * sampleRate));
  const std::size_t step = blockLength / kBlockSteps;
  std::vector<double> squares = weighted;
  // Without padding, the loop below would find no block. A steady 0.1 s sound fills a quarter of
  // its block and reads about 6 dB lower.
  if (squares.size() < blockLength) squares.resize(blockLength, 0.0);
  for (double& value : squares) value *= value;
  // running[i] is the sum of the first i squares, so a block's energy takes one subtraction
  // however much the blocks overlap.
  std::vector<double> running(squares.size() + 1, 0.0);
  for (std::size_t i = 0; i < squares.size(); ++i) running[i + 1] = running[i] + squares[i];

  std::vector<double> blocks;
  // At 48 kHz a block is 19200 samples and starts 4800 after the last; a tail too short to
  // complete a block is left out.
  for (std::size_t start = 0; start + blockLength <= squares.size(); start += step) {
    blocks.push_back((running[start + blockLength] - running[start]) / static_cast<double>(blockLength));
  }
  auto gatedMean = [&](double gateLufs) {
    double sum = 0.0;
    int count = 0;
    for (double power : blocks) {
      if (PowerToLufs(power) > gateLufs) {
        sum += power;
        ++count;
      }
    }
    // Averages power, not decibels; 0.0 reports that no block passed.
    return count > 0 ? sum / count : 0.0;
  };
  const double ungated = gatedMean(kAbsoluteGateLufs);
  if (ungated <= 0.0) return kSilenceDb;
  // A first mean of -20 LUFS puts the second gate at -30; one of -65 would give -75, so the
  // absolute gate still holds.
  return PowerToLufs(gatedMean(std::max(kAbsoluteGateLufs, PowerToLufs(ungated) + kRelativeGateLu)));
}

template <typename Sample>
LoudnessFigures Measure(std::span<const Sample> samples, int sampleRate, double fullScale) {
  LoudnessFigures figures;
  if (samples.empty() || sampleRate <= 0) return figures;
  double peak = 0.0;
  double sumSquares = 0.0;
  Biquad shelf = HighShelf(sampleRate);
  Biquad highPass = HighPass(sampleRate);
  std::vector<double> weighted(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double x = static_cast<double>(samples[i]) / fullScale;
    peak = std::max(peak, std::abs(x));
    sumSquares += x * x;
    weighted[i] = highPass.Process(shelf.Process(x));
  }
  const double meanSquare = sumSquares / static_cast<double>(samples.size());
  // Ten times the log of a mean square equals twenty times the log of the RMS.
  figures.rmsDbfs = meanSquare > 0.0 ? 10.0 * std::log10(meanSquare) : kSilenceDb;
  figures.peakDbfs = peak > 0.0 ? 20.0 * std::log10(peak) : kSilenceDb;
  figures.integratedLufs = Integrated(weighted, sampleRate);
  return figures;
}

}  // namespace

LoudnessFigures MeasureLoudness(std::span<const std::int16_t> samples, int sampleRate) {
  // Dividing by 32768 maps the lowest 16-bit value to exactly -1, a peak of 0 dBFS.
  return Measure(samples, sampleRate, 32768.0);
}

LoudnessFigures MeasureLoudness(std::span<const float> samples, int sampleRate) {
  return Measure(samples, sampleRate, 1.0);
}

}  // namespace snake::soundgen
