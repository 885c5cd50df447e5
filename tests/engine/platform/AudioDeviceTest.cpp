#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/platform/AudioDevice.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::AudioDevice;
using engine::AudioSource;
using testing_support::SceneTestContext;

constexpr const char* kClick = "fxui/sounds/click.wav";

// Runs the test on SDL's named audio driver, and puts the old one back at the end.
class WithAudioDriver {
 public:
  explicit WithAudioDriver(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~WithAudioDriver() {
    engine::services.audio = nullptr;
    if (had_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};

AudioSource& MakeSource(SceneTestContext& ctx, const char* clip = kClick) {
  auto& source = ctx.Create("Click").AddComponent<AudioSource>();
  source.clip.path = clip;
  return source;
}

TEST(AudioDevice, ASourcePlaysThroughTheOpenDevice) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open()) << device.lastProblem();
  engine::services.audio = &device;
  auto& source = MakeSource(ctx);
  source.volume = 0.5f;
  source.Play();
  EXPECT_EQ(1, device.playingCount());
  device.Close();
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(0, device.playingCount());
}

TEST(AudioDevice, AClipThatCannotBeDecodedStaysSilent) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  engine::services.audio = &device;
  MakeSource(ctx, "fxui/sounds/not-a-sound.wav").Play();
  EXPECT_EQ(0, device.playingCount());
  EXPECT_FALSE(device.lastProblem().empty());
}

TEST(AudioDevice, OpeningWithoutAUsableDeviceFailsGracefully) {
  WithAudioDriver driver("no-such-driver");
  SceneTestContext ctx;
  AudioDevice device;
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.isOpen());
  EXPECT_FALSE(device.lastProblem().empty());
  EXPECT_EQ(0u, device.Play(engine::services.content.Resolve(kClick), 1.0f, false));
}

std::filesystem::path Clip() {
  return engine::services.content.Resolve(kClick);
}

// The dummy driver plays in real time on its own thread: waits until `done` holds, or two seconds.
bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The click lasts 50 ms: after this, a sound played once has ended.
void OutlastTheClip() {
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

TEST(AudioDevice, ALoopPlaysOnUntilStoppedAndThenFadesAway) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open()) << device.lastProblem();
  const engine::SoundId loop = device.Play(Clip(), 1.0f, true);
  const engine::SoundId once = device.Play(Clip(), 1.0f, false);
  ASSERT_NE(loop, 0u);
  ASSERT_NE(once, loop);
  OutlastTheClip();
  EXPECT_EQ(device.playingCount(), 1) << "the one-shot ended, the loop goes on";
  device.Stop(loop);
  EXPECT_TRUE(Eventually([&] { return device.playingCount() == 0; }));
}

TEST(AudioDevice, StoppingASoundThatEndedLeavesTheNextOnItsChannelAlone) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  const engine::SoundId ended = device.Play(Clip(), 1.0f, false);
  ASSERT_TRUE(Eventually([&] { return device.playingCount() == 0; }));
  const engine::SoundId next = device.Play(Clip(), 1.0f, true);  // takes the channel the first had
  ASSERT_NE(next, ended);
  device.Stop(ended);
  OutlastTheClip();
  EXPECT_EQ(device.playingCount(), 1);
}

TEST(AudioDevice, TheMusicPlaysOnWhenEffectsTakeEveryChannel) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  device.PlayMusic(Clip(), 0.5f);
  int started = 0;
  for (int i = 0; i < 40; ++i) started += device.Play(Clip(), 1.0f, true) != 0;
  EXPECT_LT(started, 40) << "the effects ran out of channels";
  device.PlayMusic(Clip(), 0.7f);      // the same music again: it goes on, at the new volume
  EXPECT_EQ(Mix_VolumeMusic(-1), 90);  // 0.7 of 128
  OutlastTheClip();
  EXPECT_TRUE(device.musicPlaying()) << "the music loops";
  EXPECT_EQ(device.playingCount(), started + 1);
  device.StopMusic();
  EXPECT_FALSE(device.musicPlaying());
  EXPECT_TRUE(Eventually([&] { return device.playingCount() == started; })) << "it fades away";
}

// A volume the mixer would take as "leave it as it is" (a negative one) or could not convert (not
// a number) must not leave the last sound's level in place.
TEST(AudioDevice, VolumesAreClampedToZeroToOne) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  const struct {
    float volume;
    int mixed;
  } cases[] = {
      {0.7f, 90}, {-0.5f, 0}, {0.7f, 90}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1.5f, MIX_MAX_VOLUME}};
  for (const auto& c : cases) {
    device.PlayMusic(Clip(), c.volume);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixed) << "volume " << c.volume;
  }
}

// Retry loads the scene again, and with it asks for the same music: it carries on where it was.
TEST(AudioDevice, AskingAgainForTheMusicPlayingCarriesItOn) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  const auto music = engine::services.content.Resolve("sounds/music.wav");
  device.PlayMusic(music, 1.0f);
  OutlastTheClip();
  device.PlayMusic(music, 1.0f);
  EXPECT_GT(Mix_GetMusicPosition(nullptr), 0.2) << "not started again";
}

// The music is read from its file as it plays; another file takes its place at once.
TEST(AudioDevice, TheMusicStreamsFromItsFileAndAnotherTakesItsPlace) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  device.PlayMusic(engine::services.content.Resolve("sounds/music.wav"), 1.0f);
  EXPECT_TRUE(device.musicPlaying());
  EXPECT_EQ(device.clipCount(), 0) << "nothing decoded whole";
  device.PlayMusic(Clip(), 1.0f);
  EXPECT_TRUE(device.musicPlaying());
  EXPECT_EQ(device.playingCount(), 1) << "one music at a time";
  device.PlayMusic(engine::services.content.Resolve("fxui/sounds/not-a-sound.wav"), 1.0f);
  EXPECT_FALSE(device.musicPlaying());
  EXPECT_FALSE(device.lastProblem().empty());
}

// A pipe where a sound's file was (swapped in after the scene was checked) is refused at once. Were
// it opened the usual way the open would wait for a writer: the guard plays that writer after a
// while, so a fault fails the test instead of holding it.
TEST(AudioDevice, APipeInASoundsPlaceIsRefusedWithoutWaitingOnIt) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  testing_support::TempDir dir;
  const std::filesystem::path pipe = dir.path() / "sound.wav";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::atomic<bool> done{false};
  std::atomic<bool> released{false};
  std::thread guard([&] {
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    released = true;
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  });
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.Play(pipe, 1.0f, false), 0u);
  EXPECT_EQ(device.lastProblem(), "not a regular file (a named pipe)");
  device.PlayMusic(pipe, 1.0f);
  EXPECT_FALSE(device.musicPlaying());
  done = true;
  guard.join();
  EXPECT_FALSE(released) << "the device waited on the pipe";
}

// A tenth of a second of quiet 16-bit mono AIFF: a kind of file the mixer decodes as readily as a
// WAV (as it does compressed kinds, where a small file can unpack to gigabytes).
std::string AiffBytes() {
  constexpr std::uint32_t kFrames = 4410;
  std::string bytes;
  auto tag = [&](const char* t) { bytes.append(t, 4); };
  auto u16 = [&](std::uint32_t v) { bytes += {static_cast<char>(v >> 8), static_cast<char>(v)}; };
  auto u32 = [&](std::uint32_t v) { u16(v >> 16), u16(v & 0xffff); };
  tag("FORM");
  u32(4 + 26 + 16 + kFrames * 2);
  tag("AIFF");
  tag("COMM");
  u32(18);
  u16(1);  // channels
  u32(kFrames);
  u16(16);                                                              // bits a sample
  for (std::uint32_t word : {0x400Eu, 0xAC44u, 0u, 0u, 0u}) u16(word);  // 44100 as an 80-bit float
  tag("SSND");
  u32(8 + kFrames * 2);
  u32(0);
  u32(0);
  bytes.append(kFrames * 2, '\x01');
  return bytes;
}

// The scene checked the clip was a WAV when it loaded; what is in its place when it first plays is
// checked again before the mixer decodes it whole.
TEST(AudioDevice, AClipThatIsNoLongerAWavFileIsRefusedUndecoded) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  testing_support::TempDir dir;
  const std::filesystem::path clip = dir.path() / "click.wav";
  std::ofstream(clip, std::ios::binary) << AiffBytes();
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.Play(clip, 1.0f, false), 0u);
  EXPECT_EQ(device.lastProblem(), "not a WAV file");
  EXPECT_EQ(device.clipCount(), 0);
}

// 8-bit mono WAV of `frames` quiet samples at `rate` a second.
std::string WavBytes(std::uint32_t rate, std::uint32_t frames) {
  std::string bytes;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bytes += "RIFF";
  put(36 + frames, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate, 4);  // bytes a second
  put(1, 2);     // bytes a frame
  put(8, 2);     // bits a sample
  bytes += "data";
  put(frames, 4);
  bytes.append(frames, '\x80');
  return bytes;
}

// The mixer resamples a clip to the device's rate through buffers sized by the ratio: one sample a
// second took gigabytes, then crashed it. Such a sound is silence and one line; so is a clip that
// decodes past its bound, and a music of the same kind.
TEST(AudioDevice, ASoundOutsideTheRatesOrTooLargeDecodedIsSilentWithOneLine) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  testing_support::TempDir dir;
  struct Case {
    const char* file;
    std::string bytes;
    const char* said;
  };
  const Case cases[] = {
      {"slow.wav", WavBytes(1, 64 << 10), "a rate of 1 Hz, outside 8000 to 192000 Hz"},
      // 5 MB at 8 kHz is 27 s, 55 MiB once at 44.1 kHz stereo or 27 MiB mono: past the bound
      // either way for a clip of twice that.
      {"long.wav", WavBytes(8000, 10u << 20), "it decodes to"},
  };
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  for (const Case& c : cases) {
    const std::filesystem::path clip = dir.path() / c.file;
    std::ofstream(clip, std::ios::binary) << c.bytes;
    testing::internal::CaptureStderr();
    EXPECT_EQ(device.Play(clip, 1.0f, false), 0u) << c.file;
    EXPECT_EQ(device.Play(clip, 1.0f, false), 0u) << c.file;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("audio: " + clip.string() + ": " + c.said, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "reported once: " << said;
    EXPECT_EQ(device.clipCount(), 0);
  }
  const std::filesystem::path music = dir.path() / "music.wav";
  std::ofstream(music, std::ios::binary) << WavBytes(1, 1 << 20);
  device.PlayMusic(music, 1.0f);
  EXPECT_FALSE(device.musicPlaying());
  EXPECT_EQ(device.lastProblem(), "a rate of 1 Hz, outside 8000 to 192000 Hz");
  // A sound of the game's own kind still plays.
  EXPECT_NE(device.Play(Clip(), 1.0f, false), 0u);
}

TEST(AudioDevice, MutingSilencesMusicAndEffectsAlikeAndCarriesOverAnOpening) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  device.SetMuted(true);
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(Mix_MasterVolume(-1), 0) << "every channel";
  device.PlayMusic(Clip(), 0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "the music, which the channels' volume does not reach";
  device.Play(Clip(), 1.0f, true);
  EXPECT_EQ(device.playingCount(), 2) << "muted sounds go on, unheard";
  device.SetMuted(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the music's own volume back";
}

TEST(AudioDevice, PausedEverySoundHoldsAndANewOneWaitsWithThem) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  device.PlayMusic(Clip(), 1.0f);
  // The mixer marks a pause with SDL's clock, and a mark of 0 reads as no pause; the clock reads 0
  // until a millisecond after SDL first started it, which in a test can be just now.
  SDL_Delay(2);
  device.SetPaused(true);
  device.Play(Clip(), 1.0f, false);
  OutlastTheClip();
  EXPECT_EQ(Mix_Paused(-1), 1);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(device.playingCount(), 2) << "the one-shot has not played while paused";
  device.SetPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(Eventually([&] { return device.playingCount() == 1; })) << "it plays once resumed";
  EXPECT_TRUE(device.musicPlaying());
}

// Music asked for while the game waits starts held.
TEST(AudioDevice, MusicStartedWhilePausedWaitsWithTheRest) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  device.SetPaused(true);
  ASSERT_TRUE(device.Open());
  device.PlayMusic(Clip(), 1.0f);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_TRUE(device.musicPlaying());
  device.SetPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

// Asked for memory back, the device frees what is silent and keeps what sounds.
TEST(AudioDevice, ReleasingIdleClipsKeepsTheOnesPlaying) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  const auto click = engine::services.content.Resolve(kClick);
  const auto loop = engine::services.content.Resolve("sounds/tap.wav");
  ASSERT_NE(device.Play(click, 1.0f, false), 0u);
  ASSERT_NE(device.Play(loop, 1.0f, true), 0u);
  device.PlayMusic(engine::services.content.Resolve("sounds/music.wav"), 1.0f);
  ASSERT_EQ(device.clipCount(), 2);
  // The click is short: wait until only the loop and the music still sound.
  ASSERT_TRUE(Eventually([&] { return device.playingCount() == 2; }));

  EXPECT_EQ(device.ReleaseIdleClips(), 1);
  EXPECT_EQ(device.clipCount(), 1);
  EXPECT_EQ(device.playingCount(), 2) << "the loop and the music play on";
  EXPECT_TRUE(device.musicPlaying());
  // A freed clip is decoded again when it is next wanted.
  EXPECT_NE(device.Play(click, 1.0f, false), 0u);
  EXPECT_EQ(device.clipCount(), 2);
}

// Descriptors this process holds open on the file.
int OpenDescriptorsOn(const std::filesystem::path& file) {
  int count = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    count += std::filesystem::read_symlink(fd.path(), ec) == file;
  }
  return count;
}

// A stopped music keeps its file open only until memory is asked back, or the device closes.
TEST(AudioDevice, AStoppedMusicLetsGoOfItsFile) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  AudioDevice device;
  ASSERT_TRUE(device.Open());
  const auto music = std::filesystem::canonical(engine::services.content.Resolve("sounds/music.wav"));
  device.PlayMusic(music, 1.0f);
  EXPECT_EQ(OpenDescriptorsOn(music), 1) << "streamed from its file";
  device.StopMusic();
  ASSERT_TRUE(Eventually([&] { return device.playingCount() == 0; }));
  device.ReleaseIdleClips();
  EXPECT_EQ(OpenDescriptorsOn(music), 0);
  device.PlayMusic(music, 1.0f);
  device.Close();
  EXPECT_EQ(OpenDescriptorsOn(music), 0);
}

}  // namespace
