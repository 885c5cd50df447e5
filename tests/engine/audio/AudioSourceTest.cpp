/*
 * Checks how a sound source turns Play and Stop into calls on the audio output, and which content
 * paths the clip and music fields accept. Each source test builds a scene context, then in most
 * cases a fake output that notes the calls it gets, then a source in that scene. What was heard is
 * read from the fake, and what the source believes from playCount and looping. The codec tests
 * need no source: they hand JSON values straight to Read and look at the path or at the error's
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioClipCodec.h"
#include "engine/audio/detail/MusicTrackCodec.h"
#include "support/FakeAudioOutput.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::AudioSource;
using testing_support::FakeAudioOutput;
using testing_support::SceneTestContext;

constexpr const char* kClick = "fxui/sounds/click.wav";

// Sets the path directly, past the checks the codec makes when a scene is loaded. The scene owns
// the source, so the reference ends with the scene.
AudioSource& MakeSource(SceneTestContext& ctx) {
  auto& source = ctx.Create("Click").AddComponent<AudioSource>();
  source.clip.path = kClick;
  return source;
}

TEST(AudioSource, WithoutAnOutputIsSilentAndStillCountsPlays) {
  SceneTestContext ctx;
  // The rest of the test means something only if no output was left behind by an earlier one.
  ASSERT_EQ(nullptr, engine::services.audio);
  auto& source = MakeSource(ctx);
  source.Play();
  source.Play();
  source.Play();
  EXPECT_EQ(3, source.playCount());
}

TEST(AudioSource, PlaysItsClipFromTheContentFolderAtItsVolume) {
  SceneTestContext ctx;
  FakeAudioOutput output;
  auto& source = MakeSource(ctx);
  source.volume = 0.5f;
  source.Play();
  ASSERT_EQ(1u, output.calls.size());
  EXPECT_EQ("play", output.calls[0].what);
  // The fake notes the file's name without its folders.
  EXPECT_EQ("click.wav", output.calls[0].file);
  EXPECT_EQ(0.5f, output.calls[0].volume);
  EXPECT_EQ(1, source.playCount());
  EXPECT_FALSE(source.looping());
}

TEST(AudioSource, AClipSetFromCodeThatLeavesTheContentFolderIsReportedNotPlayed) {
  SceneTestContext ctx;
  FakeAudioOutput output;
  auto& source = MakeSource(ctx);
  source.clip.path = "../outside.wav";
  source.Play();
  EXPECT_TRUE(output.calls.empty());
  // playCount counts the calls of Play, not the sounds heard, so a refused clip still adds one.
  EXPECT_EQ(1, source.playCount());
}

TEST(AudioSource, ALoopPlaysOnceUntilStoppedAndThenCanStartAgain) {
  SceneTestContext ctx;
  FakeAudioOutput output;
  auto& source = MakeSource(ctx);
  source.loop = true;
  source.Play();
  source.Play();  // already sounding: no second copy on top of the first
  EXPECT_TRUE(source.looping());
  EXPECT_EQ(1, output.LoopsSounding("click.wav"));
  source.Stop();
  EXPECT_FALSE(source.looping());
  EXPECT_EQ(0, output.LoopsSounding("click.wav"));
  source.Play();
  EXPECT_EQ(1, output.LoopsSounding("click.wav"));
  // Play, stop and play: the second Play of the running loop never reached the output.
  ASSERT_EQ(3u, output.calls.size());
  EXPECT_EQ(output.calls[0].sound, output.calls[1].sound) << "the stop names the loop it ends";
}

TEST(AudioSource, ALoopThatFindsEveryChannelBusyIsNotOnAndStartsWhenAskedAgain) {
  SceneTestContext ctx;
  FakeAudioOutput output;
  auto& source = MakeSource(ctx);
  source.loop = true;
  output.everyChannelBusy = true;
  source.Play();
  // A refused loop must not be remembered as running, or the next Play would be taken for a repeat
  // and the loop would stay silent for good.
  EXPECT_FALSE(source.looping()) << "silent, so not on";
  source.Play();
  EXPECT_EQ(0, output.LoopsSounding("click.wav"));
  output.everyChannelBusy = false;
  source.Play();
  EXPECT_TRUE(source.looping());
  EXPECT_EQ(1, output.LoopsSounding("click.wav"));
  source.Play();
  EXPECT_EQ(1, output.LoopsSounding("click.wav")) << "once on, asking again adds no second copy";
}

TEST(AudioSource, ALoopStopsWhenItsSceneGoes) {
  SceneTestContext ctx;
  FakeAudioOutput output;
  auto& source = MakeSource(ctx);
  source.loop = true;
  source.Play();
  // After this the source is gone and its reference must not be used, so only the output is asked.
  ctx.LoadSceneText(R"({"objects": []})");  // the scene goes, and the source with it
  EXPECT_EQ(0, output.LoopsSounding("click.wav"));
}

TEST(AudioSource, WithoutAnOutputALoopStillKnowsItIsOn) {
  SceneTestContext ctx;
  auto& source = MakeSource(ctx);
  source.loop = true;
  source.Play();
  // With no output at all the loop counts as on, unlike one that an output has refused because its
  // channels are busy.
  EXPECT_TRUE(source.looping());
  source.Stop();
  EXPECT_FALSE(source.looping());
  EXPECT_EQ(1, source.playCount());
}

TEST(AudioClipCodec, AcceptsAWavInsideContentAndRefusesTheRest) {
  SceneTestContext ctx;
  engine::LoadContext load(engine::SceneSettings{}, engine::services.content, engine::services.types);
  engine::AudioClip clip;
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(kClick), clip, load);
  EXPECT_EQ(kClick, clip.path);
  // The clip still holds the path read above, so this shows that null clears a field and does not
  // just leave it alone.
  engine::FieldCodec<engine::AudioClip>::Read(engine::Json(nullptr), clip, load);
  EXPECT_TRUE(clip.empty());

  struct Case {
    engine::Json value;
    const char* reason;
  };
  // Each reason is a part of the expected message, enough to tell that the value failed at the
  // intended check and not at another one.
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
      // Reached only if Read did not throw. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << c.value.dump() << " was accepted";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.value.dump() << ": " << e.what();
    }
  }
}

// The music's field takes what the mixer streams (a WAV here) and refuses the rest as the clip's does.
TEST(MusicTrackCodec, AcceptsStreamableMusicInsideContentAndRefusesTheRest) {
  SceneTestContext ctx;
  engine::LoadContext load(engine::SceneSettings{}, engine::services.content, engine::services.types);
  engine::MusicTrack track;
  // The same WAV that serves as a clip is accepted as music too.
  engine::FieldCodec<engine::MusicTrack>::Read(engine::Json(kClick), track, load);
  EXPECT_EQ(kClick, track.path);
  engine::FieldCodec<engine::MusicTrack>::Read(engine::Json(nullptr), track, load);
  EXPECT_TRUE(track.empty());

  struct Case {
    engine::Json value;
    const char* reason;
  };
  // A broken file gets a message of the music's own, while a missing file and a path out of the
  // folder are refused in the same words as for a clip.
  const Case cases[] = {
      {"fxui/sounds/not-a-sound.wav", "is no music to stream"},
      {"fxui/sounds/missing.wav", "cannot read"},
      {"../CMakeLists.txt", "leaves the content folder"},
      {42, "expected a WAV or Ogg Vorbis content path"},
  };
  for (const Case& c : cases) {
    try {
      engine::FieldCodec<engine::MusicTrack>::Read(c.value, track, load);
      ADD_FAILURE() << c.value.dump() << " was accepted";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.value.dump() << ": " << e.what();
    }
  }
}

}  // namespace
