#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/fx/AudioSource.h"
#include "engine/platform/AudioDevice.h"
#include "support/SceneTestContext.h"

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
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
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
  EXPECT_FALSE(device.Play(engine::services.content.Resolve(kClick), 1.0f));
}

}  // namespace
