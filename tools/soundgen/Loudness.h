#pragma once
// How loud a sound is, three ways: its RMS and peak levels, and its integrated loudness as a
// listener hears it (ITU-R BS.1770: K-weighted, 400 ms blocks overlapping by 75 %, gated at
// -70 LUFS and 10 LU below the ungated mean). The sounds are balanced against each other by the
// integrated loudness, since RMS overrates a low thump and underrates a bright chime.

#include <cstdint>
#include <span>

namespace snake::soundgen {

struct LoudnessFigures {
  double rmsDbfs = -200.0;         // of the whole file; -200 stands for digital silence
  double peakDbfs = -200.0;        // loudest sample
  double integratedLufs = -200.0;  // -200 when every block falls below the absolute gate
};

// Mono samples. A sound shorter than one 400 ms block is measured as one block with silence after
// it, so a short blip reads quieter than a held tone of the same level, as the ear hears it.
LoudnessFigures MeasureLoudness(std::span<const std::int16_t> samples, int sampleRate);
LoudnessFigures MeasureLoudness(std::span<const float> samples, int sampleRate);

}  // namespace snake::soundgen
