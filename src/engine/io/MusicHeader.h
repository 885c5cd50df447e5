#pragma once
// The trust boundary of a music file, which the mixer streams as it plays rather than decoding
// it whole: a WAV (its header checked as a clip's is) or an Ogg Vorbis stream whose identification
// header says mono or stereo at 8 to 192 kHz, the rates the mixer resamples from without blowing up.

#include <string>
#include <string_view>

#include "common/Result.h"

namespace snake::engine {

// Fails, saying why, when the first bytes of a file (up to kWavHeaderSearchBytes) are no music the
// mixer can stream.
snake::Result<void> CheckStreamableMusic(std::string_view head);

}  // namespace snake::engine
