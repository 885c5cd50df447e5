#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/fx/AudioClipCodec.h"
#include "engine/fx/AudioDevice.h"
#include "engine/fx/AudioSource.h"
#include "support/SceneTestContext.h"

namespace {
using engine::AudioDevice;
using engine::AudioSource;
using testing_support::SceneTestContext;

constexpr const char* kClick = "fxui/sounds/click.wav";

// Opens the device on SDL's named driver and closes it again at the end of the test.
class WithAudioDriver {
 public:
  explicit WithAudioDriver(const char* driver) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~WithAudioDriver() {
    AudioDevice::Get().Close();
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool had_ = false;
  std::string old_;
};

AudioSource& MakeSource(SceneTestContext& ctx) {
  auto& source = ctx.Create("Click").AddComponent<AudioSource>();
  source.clip.path = kClick;
  return source;
}

TEST(AudioSource, WithoutADeviceIsSilentAndStillCountsPlays) {
  SceneTestContext ctx;
  ASSERT_FALSE(AudioDevice::Get().isOpen());
  auto& source = MakeSource(ctx);
  source.Play();
  source.Play();
  source.Play();
  EXPECT_EQ(3, source.playCount());
  EXPECT_EQ(0, AudioDevice::Get().playingCount());
}

TEST(AudioSource, PlaysThroughAnOpenDevice) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  ASSERT_TRUE(AudioDevice::Get().Open()) << AudioDevice::Get().lastProblem();
  auto& source = MakeSource(ctx);
  source.volume = 0.5f;
  source.Play();
  EXPECT_EQ(1, source.playCount());
  EXPECT_EQ(1, AudioDevice::Get().playingCount());
  AudioDevice::Get().Close();
  EXPECT_FALSE(AudioDevice::Get().isOpen());
  EXPECT_EQ(0, AudioDevice::Get().playingCount());
}

TEST(AudioSource, AClipThatCannotBeDecodedStaysSilentAndIsCounted) {
  WithAudioDriver driver("dummy");
  SceneTestContext ctx;
  ASSERT_TRUE(AudioDevice::Get().Open());
  auto& source = MakeSource(ctx);
  source.clip.path = "fxui/sounds/not-a-sound.wav";
  source.Play();
  source.clip.path = "../outside.wav";
  source.Play();
  EXPECT_EQ(2, source.playCount());
  EXPECT_EQ(0, AudioDevice::Get().playingCount());
}

TEST(AudioDevice, OpeningWithoutAUsableDeviceFailsGracefully) {
  WithAudioDriver driver("no-such-driver");
  SceneTestContext ctx;
  EXPECT_FALSE(AudioDevice::Get().Open());
  EXPECT_FALSE(AudioDevice::Get().isOpen());
  EXPECT_FALSE(AudioDevice::Get().lastProblem().empty());
  auto& source = MakeSource(ctx);
  source.Play();
  EXPECT_EQ(1, source.playCount());
}

TEST(AudioClipCodec, AcceptsAWavInsideContentAndRefusesTheRest) {
  SceneTestContext ctx;
  engine::LoadContext load(engine::SceneSettings{}, engine::services.content);
  engine::AudioClip clip;
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(kClick), clip, load);
  EXPECT_EQ(kClick, clip.path);
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(nullptr), clip, load);
  EXPECT_TRUE(clip.empty());

  struct Case {
    engine::Json value;
    const char* reason;
  };
  const Case cases[] = {
      {"fxui/sounds/not-a-sound.wav", "is not a WAV file"},
      {"fxui/sounds/missing.wav", "cannot read"},
      {"../CMakeLists.txt", "leaves the content folder"},
      {"/etc/passwd", "must be relative"},
      {42, "expected a WAV content path"},
  };
  for (const Case& c : cases) {
    try {
      engine::FieldCodec<engine::AudioClip>::Read(c.value, clip, load);
      ADD_FAILURE() << c.value.dump() << " was accepted";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.value.dump() << ": " << e.what();
    }
  }
}

}  // namespace
