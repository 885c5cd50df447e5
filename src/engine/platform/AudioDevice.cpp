#include "engine/platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "engine/io/DataFile.h"
#include "engine/io/MusicHeader.h"
#include "engine/io/WavHeader.h"

#if SNAKE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace snake::engine {
namespace {
constexpr int kFrequency = 44100;
// Every sound of the game is mono, and none is placed left or right, so the mix is mono too: the
// mixer keeps a clip as it is in its file, where a stereo mix would hold every clip at twice its
// size (and convert it through a buffer four times its size). The system plays a mono stream on
// every speaker alike. A device that insists on stereo gets it, and the clips follow.
constexpr int kChannels = 1;
constexpr int kChunkFrames = 1024;
// Enough for a burst of every chain member's sound at once. The music streams apart from them.
constexpr int kMixChannels = 32;
// An effect is a second or two, a few hundred kilobytes; a clip file larger than this is not one.
constexpr std::uintmax_t kMaxClipFileBytes = 16u << 20;

// The device's format, which a clip is decoded to.
WavTarget DeviceTarget() {
  WavTarget target;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels)) {
    target.rate = rate;
    target.channels = channels;
    target.bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  }
  return target;
}

int MixVolume(float volume) {
  const float v = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

#if SNAKE_HAVE_ALSA
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// With no sound card ALSA writes its whole search for one to the terminal, eight lines and more;
// the mixer's error says the same in one, which Open() prints. Only the opening is hushed:
// anything ALSA has to say later is still heard.
class QuietSoundSystem {
 public:
#if SNAKE_HAVE_ALSA
  QuietSoundSystem() {
    snd_lib_error_set_handler(IgnoreAlsaMessage);
  }
  ~QuietSoundSystem() {
    snd_lib_error_set_handler(nullptr);
  }
#else
  QuietSoundSystem() = default;
#endif
  QuietSoundSystem(const QuietSoundSystem&) = delete;
  QuietSoundSystem& operator=(const QuietSoundSystem&) = delete;
};
}  // namespace

struct AudioDevice::State {
  bool open = false;
  bool muted = false;
  bool paused = false;
  std::map<std::string, Mix_Chunk*> clips;
  std::set<std::string> reported;
  std::string lastProblem;
  // The sound each channel was last given, so a stale id cannot stop its successor.
  std::array<SoundId, kMixChannels> channelSound{};
  SoundId nextSound = 1;
  // The music is read from its file as it plays, a few kilobytes at a time: held decoded, a
  // loop of ten seconds would take megabytes for as long as the game runs.
  Mix_Music* music = nullptr;
  std::string musicFile;  // empty: no music asked for, or it was stopped
  int musicVolume = MIX_MAX_VOLUME;

  void Report(const std::string& file) { ReportReason(file, Mix_GetError()); }
  void ReportReason(const std::string& file, std::string why) {
    lastProblem = std::move(why);
    if (reported.insert(file).second) std::fprintf(stderr, "audio: %s: %s\n", file.c_str(), lastProblem.c_str());
  }

  // The decoded clip, or nullptr when it cannot be decoded (remembered, so it is read and
  // reported only once).
  Mix_Chunk* Clip(const std::filesystem::path& wavFile) {
    const std::string key = wavFile.string();
    auto it = clips.find(key);
    if (it == clips.end()) {
      Mix_Chunk* chunk = LoadClip(key);
      it = clips.emplace(key, chunk).first;
    }
    return it->second;
  }

  // Read by our own bounded reader, not by the mixer: it would open a pipe put in a clip's place
  // and wait on it for ever.
  Mix_Chunk* LoadClip(const std::string& file) {
    const auto read = ReadBoundedFile(file, kMaxClipFileBytes);
    if (!read) {
      ReportReason(file, read.error().reason);
      return nullptr;
    }
    const std::string& bytes = *read;
    // The game's clips are WAV files: the mixer would decode any kind it knows just as readily,
    // and a small compressed file (hours of silence) unpacks to gigabytes. The scene checked this
    // when it loaded, but the file may have been swapped since.
    const snake::Result<WavFormat> format = ReadWavHeader(bytes, true);
    const snake::Result<void> fits = format ? CheckDecodedClipSize(*format, DeviceTarget()) : format.error();
    if (!fits) {
      ReportReason(file, fits.error().reason);
      return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) Report(file);
    return chunk;
  }

  // The music is handed to the mixer as a file we opened, for the same reason.
  Mix_Music* LoadMusic(const std::string& file) {
    const auto opened = OpenRegularFile(file);
    if (!opened) {
      ReportReason(file, opened.error().reason);
      return nullptr;
    }
    const int fd = *opened;
    // Its header is read first, from where the mixer will start, and held to the same bounds.
    std::string head(kWavHeaderSearchBytes, '\0');
    ssize_t got = 0;
    do {
      got = ::pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (const snake::Result<void> streamable = CheckStreamableMusic(head); !streamable) {
      ::close(fd);
      ReportReason(file, streamable.error().reason);
      return nullptr;
    }
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
      ::close(fd);
      ReportReason(file, "cannot read the file");
      return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (!source) {
      std::fclose(stream);
      Report(file);
      return nullptr;
    }
    Mix_Music* loaded = Mix_LoadMUS_RW(source, 1);
    if (!loaded) Report(file);
    return loaded;
  }

  // Playing, paused or fading out: the mixer still holds it.
  static bool MusicSounding() { return Mix_GetMusicType(nullptr) != MUS_NONE; }

  // Halted first: freeing the music while it fades out would wait for the fade.
  void FreeMusic() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
  }

  // The master volume reaches the channels only; the music stream has its own.
  void ApplyVolumes() const {
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : musicVolume);
  }

  void ApplyPause() const {
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }
};

AudioDevice::AudioDevice() : state_(std::make_unique<State>()) {}

AudioDevice::~AudioDevice() {
  Close();
}

bool AudioDevice::Open() {
  if (state_->open) return true;
  state_->lastProblem.clear();
  [[maybe_unused]] QuietSoundSystem quiet;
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
  state_->ApplyVolumes();
  if (state_->paused) state_->ApplyPause();
  state_->open = true;
  return true;
}

void AudioDevice::Close() {
  if (!state_ || !state_->open) return;
  Mix_HaltChannel(-1);
  state_->FreeMusic();
  for (auto& [file, chunk] : state_->clips) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  state_->clips.clear();
  state_->channelSound.fill(0);
  state_->musicFile.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state_->open = false;
}

bool AudioDevice::isOpen() const {
  return state_->open;
}

SoundId AudioDevice::Play(const std::filesystem::path& wavFile, float volume, bool loop) {
  if (!state_->open) return 0;
  Mix_Chunk* clip = state_->Clip(wavFile);
  if (!clip) return 0;
  for (int channel = 0; channel < kMixChannels; ++channel) {
    if (Mix_Playing(channel)) continue;
    // The volume goes on the channel before it starts, so no sample sounds at the wrong level.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, clip, loop ? -1 : 0) != channel) return 0;
    // A sound started while the game waits holds with the rest.
    if (state_->paused) Mix_Pause(channel);
    state_->channelSound[channel] = state_->nextSound;
    return state_->nextSound++;
  }
  return 0;
}

void AudioDevice::Stop(SoundId sound) {
  if (!state_->open || sound == 0) return;
  for (int channel = 0; channel < kMixChannels; ++channel) {
    if (state_->channelSound[channel] != sound) continue;
    state_->channelSound[channel] = 0;
    if (Mix_Playing(channel)) Mix_FadeOutChannel(channel, kStopFadeMilliseconds);
    return;
  }
}

void AudioDevice::PlayMusic(const std::filesystem::path& wavFile, float volume) {
  if (!state_->open) return;
  state_->musicVolume = MixVolume(volume);
  if (state_->musicFile == wavFile.string() && State::MusicSounding()) {
    state_->ApplyVolumes();
    return;
  }
  state_->FreeMusic();
  state_->musicFile.clear();
  const std::string key = wavFile.string();
  state_->music = state_->LoadMusic(key);
  if (!state_->music) return;
  state_->ApplyVolumes();
  if (Mix_PlayMusic(state_->music, -1) != 0) {
    state_->Report(key);
    state_->FreeMusic();
    return;
  }
  // Starting the music resumes the music stream; while the game waits it holds with the rest.
  if (state_->paused) Mix_PauseMusic();
  state_->musicFile = key;
}

void AudioDevice::StopMusic() {
  if (!state_->open) return;
  state_->musicFile.clear();
  if (State::MusicSounding()) Mix_FadeOutMusic(kStopFadeMilliseconds);
}

void AudioDevice::SetMuted(bool muted) {
  state_->muted = muted;
  if (state_->open) state_->ApplyVolumes();
}

bool AudioDevice::muted() const {
  return state_->muted;
}

void AudioDevice::SetPaused(bool paused) {
  if (state_->paused == paused) return;
  state_->paused = paused;
  if (state_->open) state_->ApplyPause();
}

int AudioDevice::ReleaseIdleClips() {
  if (!state_->open) return 0;
  // A music that was stopped and has faded out keeps only its file open; it goes too.
  if (state_->musicFile.empty() && !State::MusicSounding()) state_->FreeMusic();
  std::set<const Mix_Chunk*> playing;
  for (int channel = 0; channel < kMixChannels; ++channel) {
    if (Mix_Playing(channel)) playing.insert(Mix_GetChunk(channel));
  }
  int freed = 0;
  for (auto it = state_->clips.begin(); it != state_->clips.end();) {
    // A clip that failed to decode stays remembered, so it is not read and reported again.
    if (it->second && !playing.count(it->second)) {
      Mix_FreeChunk(it->second);
      it = state_->clips.erase(it);
      ++freed;
    } else {
      ++it;
    }
  }
  return freed;
}

int AudioDevice::clipCount() const {
  int count = 0;
  for (const auto& [file, chunk] : state_->clips) count += chunk ? 1 : 0;
  return count;
}

int AudioDevice::playingCount() const {
  if (!state_->open) return 0;
  return Mix_Playing(-1) + (State::MusicSounding() ? 1 : 0);
}

bool AudioDevice::musicPlaying() const {
  return state_->open && !state_->musicFile.empty() && State::MusicSounding();
}

const std::string& AudioDevice::lastProblem() const {
  return state_->lastProblem;
}

}  // namespace snake::engine
