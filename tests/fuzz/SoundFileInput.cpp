#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>

#include "FuzzTargets.h"
#include "engine/io/MusicHeader.h"
#include "engine/io/WavHeader.h"

using namespace snake;

namespace snake::fuzz {
namespace {
// The mixer as the game opens it (44.1 kHz, 16-bit, mono), once for the run; with no audio
// driver at all only the header is read.
bool MixerOpen() {
  static const bool open =
      SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) == 0;
  return open;
}
}  // namespace

void SoundFileInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // As a music: only the format, from the first bytes.
  const std::string_view start = bytes.substr(0, engine::kWavHeaderSearchBytes);
  const bool streamed = engine::ReadWavHeader(start, false).ok();
  Check(engine::CheckStreamableMusic(start).ok() == (streamed && start.substr(0, 4) == "RIFF") ||
            start.substr(0, 4) == "OggS",
        "the music's check and the header's disagree on a WAV");
  const snake::Result<engine::WavFormat> format = engine::ReadWavHeader(bytes, true);
  if (format) {
    Check(streamed || size > engine::kWavHeaderSearchBytes, "a clip trusted whole was refused as a stream");
    Check(format->rate >= engine::kMinWavRate && format->rate <= engine::kMaxWavRate, "a rate past the bounds");
    Check(format->channels >= 1 && format->channels <= engine::kMaxWavChannels, "channels past the bounds");
  }
  if (!MixerOpen()) return;
  int rate = 0;
  Uint16 sampleFormat = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &sampleFormat, &channels);
  const engine::WavTarget target{rate, channels, static_cast<int>(SDL_AUDIO_BITSIZE(sampleFormat) / 8)};
  if (!format || !engine::CheckDecodedClipSize(*format, target)) return;  // the device reports it and stays silent
  // Trusted: the mixer decodes it as the device would, within the bound it was held to.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  if (!chunk) return;
  Check(chunk->alen <= engine::kMaxDecodedClipBytes + 4096u, "a clip decoded past its bound");
  Mix_FreeChunk(chunk);
}

}  // namespace snake::fuzz
