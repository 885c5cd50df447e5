#include "engine/platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
// Enough for a burst of every chain member's sound at once.
constexpr int kMixChannels = 32;
}  // namespace

struct AudioDevice::State {
  bool open = false;
  std::map<std::string, Mix_Chunk*> clips;
  std::set<std::string> reported;
  std::string lastProblem;
};

AudioDevice::AudioDevice() : state_(std::make_unique<State>()) {}

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open() {
  if (state_->open) return true;
  state_->lastProblem.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    state_->lastProblem = SDL_GetError();
    std::fprintf(stderr, "audio: no audio device (%s); playing silent\n", state_->lastProblem.c_str());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
    state_->lastProblem = Mix_GetError();
    std::fprintf(stderr, "audio: cannot open the audio device (%s); playing silent\n", state_->lastProblem.c_str());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixChannels);
  state_->open = true;
  return true;
}

void AudioDevice::Close() {
  if (!state_ || !state_->open) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : state_->clips) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  state_->clips.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state_->open = false;
}

bool AudioDevice::isOpen() const {
  return state_->open;
}

bool AudioDevice::Play(const std::filesystem::path& wavFile, float volume) {
  if (!state_->open) return false;
  const std::string key = wavFile.string();
  auto it = state_->clips.find(key);
  if (it == state_->clips.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) {
      state_->lastProblem = Mix_GetError();
      // Remembered as missing, so a broken clip is read and reported only once.
      if (state_->reported.insert(key).second) {
        std::fprintf(stderr, "audio: %s: %s\n", key.c_str(), state_->lastProblem.c_str());
      }
    }
    it = state_->clips.emplace(key, chunk).first;
  }
  if (!it->second) return false;
  // The volume goes on the channel before it starts, so no sample sounds at the wrong level.
  for (int channel = 0; channel < kMixChannels; ++channel) {
    if (Mix_Playing(channel)) continue;
    const float v = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
    return Mix_PlayChannel(channel, it->second, 0) == channel;
  }
  return false;
}

int AudioDevice::playingCount() const {
  return state_->open ? Mix_Playing(-1) : 0;
}

const std::string& AudioDevice::lastProblem() const {
  return state_->lastProblem;
}

}  // namespace engine
