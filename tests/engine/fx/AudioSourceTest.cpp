/*
 * Checks that a sound source passes its clip and volume to the audio output, and that the clip
 * field accepts only WAV files inside the content folder. The source finds its output through the
 * global services.audio, so a test that wants to listen puts its own output there and takes it out
 * again before reading what was noted.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/fx/AudioClipCodec.h"
#include "engine/fx/AudioSource.h"
#include "support/SceneTestContext.h"

namespace {
using engine::AudioSource;
using testing_support::SceneTestContext;

constexpr const char* kClick = "fxui/sounds/click.wav";

// An output that notes what it was asked to play.
class RecordingOutput : public engine::AudioOutput {
 public:
  // Returning true tells the caller that the sound was started, so the source meets an output that
  // never refuses.
  bool Play(const std::filesystem::path& wavFile, float volume) override {
    plays.emplace_back(wavFile, volume);
    return true;
  }
  std::vector<std::pair<std::filesystem::path, float>> plays;
};

AudioSource& MakeSource(SceneTestContext& ctx) {
  auto& source = ctx.Create("Click").AddComponent<AudioSource>();
  source.clip.path = kClick;
  return source;
}

TEST(AudioSource, WithoutAnOutputIsSilentAndStillCountsPlays) {
  SceneTestContext ctx;
  ASSERT_EQ(nullptr, engine::services.audio);
  auto& source = MakeSource(ctx);
  source.Play();
  source.Play();
  source.Play();
  EXPECT_EQ(3, source.playCount());
}

TEST(AudioSource, PlaysItsClipFromTheContentFolderAtItsVolume) {
  SceneTestContext ctx;
  RecordingOutput output;
  engine::services.audio = &output;
  auto& source = MakeSource(ctx);
  source.volume = 0.5f;
  source.Play();
  // Taken out before the first ASSERT, which would leave the test at once on a failure and keep
  // the global pointing at a destroyed local.
  engine::services.audio = nullptr;
  ASSERT_EQ(1u, output.plays.size());
  // The output is given the full path of the file and not the content path held by the clip.
  EXPECT_EQ(engine::services.content.Resolve(kClick), output.plays[0].first);
  EXPECT_EQ(0.5f, output.plays[0].second);
  EXPECT_EQ(1, source.playCount());
}

TEST(AudioSource, AClipSetFromCodeThatLeavesTheContentFolderIsReportedNotPlayed) {
  SceneTestContext ctx;
  RecordingOutput output;
  engine::services.audio = &output;
  auto& source = MakeSource(ctx);
  source.clip.path = "../outside.wav";
  source.Play();
  engine::services.audio = nullptr;
  EXPECT_TRUE(output.plays.empty());
  // The call counts even though nothing reached the output.
  EXPECT_EQ(1, source.playCount());
}

TEST(AudioClipCodec, AcceptsAWavInsideContentAndRefusesTheRest) {
  SceneTestContext ctx;
  engine::LoadContext load(engine::SceneSettings{}, engine::services.content, engine::services.types);
  engine::AudioClip clip;
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(kClick), clip, load);
  EXPECT_EQ(kClick, clip.path);
  // The clip held a path from the read above, so null is shown to clear it.
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(nullptr), clip, load);
  EXPECT_TRUE(clip.empty());

  struct Case {
    engine::Json value;
    const char* reason;
  };
  // One value for each check, from a file with the wrong contents to a value that is no string;
  // the reason only has to occur somewhere in the message.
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
