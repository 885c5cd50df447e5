// The player's sound setting: kept apart from the progress, carried from run to run, put on the
// audio output, and shown by the start screen's switch however it was changed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/SoundSetting.h"
#include "support/FakeAudioOutput.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"
#include "widgets/SoundSwitch.h"

using namespace snake;

namespace {
using engine::services;
using testing_support::FakeAudioOutput;
using testing_support::SceneTestContext;
using testing_support::TempDir;

TEST(SoundSetting, MutingIsKeptUnderItsOwnKeyForTheNextRunAndLeavesTheLevelAlone) {
  // Declared before both contexts, so the directory outlives them and the second run finds what
  // the first one stored there.
  TempDir data;
  {
    // The block ends the first run before its file is read and before a second context opens the
    // same directory.
    SceneTestContext firstRun({}, 1, data.path());
    services.store.SetInt("level", 7);
    FakeAudioOutput output;
    game::SetSoundMuted(true);
    EXPECT_TRUE(output.muted()) << "at once, on the output in use";
  }
  {
    const std::string text = testing_support::ReadWholeFile(data.path() / engine::PersistentStore::kFileName);
    EXPECT_NE(text.find("\"muted\""), std::string::npos) << text;
  }
  SceneTestContext nextRun({}, 1, data.path());
  FakeAudioOutput output;
  EXPECT_FALSE(output.muted());
  // Until this call the new output is still unmuted although the store says otherwise, so a run
  // has to apply the setting once its output exists.
  game::ApplySoundSetting();
  EXPECT_TRUE(output.muted()) << "the next run's output takes the stored choice";
  EXPECT_EQ(services.store.GetInt("level", 0), 7);

  game::ToggleSoundMuted();
  EXPECT_FALSE(output.muted());
  // The fallback of -1 would show a missing key, so 0 proves that unmuting is stored as a value
  // rather than by dropping the key.
  EXPECT_EQ(services.store.GetInt(game::kMutedKey, -1), 0);
  EXPECT_EQ(services.store.GetInt("level", 0), 7);
}

TEST(SoundSetting, WithoutAnOutputTheChoiceIsStillKept) {
  SceneTestContext ctx;
  ASSERT_EQ(services.audio, nullptr);
  game::SetSoundMuted(true);
  EXPECT_TRUE(game::SoundMuted());
}

struct Switch {
  game::SoundSwitch* sound = nullptr;
  engine::TextLabel* label = nullptr;
};

// Links the label to the switch before any frame has run, so the switch can already write its text
// in its first frame.
Switch MakeSwitch(SceneTestContext& ctx) {
  engine::SceneObject& button = ctx.Create("Sound");
  button.AddComponent<engine::RectLayout>();
  engine::SceneObject& text = ctx.Create("Label", &button);
  text.AddComponent<engine::RectLayout>();
  Switch made;
  made.label = &text.AddComponent<engine::TextLabel>();
  made.sound = &button.AddComponent<game::SoundSwitch>();
  made.sound->label = made.label;
  return made;
}

TEST(SoundSwitch, SaysTheStoredChoiceFromItsFirstFrameAndFlipsIt) {
  SceneTestContext ctx;
  // Muted before the switch is made: the text has to come from the stored choice, since no change
  // happens later for the switch to notice.
  game::SetSoundMuted(true);
  FakeAudioOutput output;
  Switch s = MakeSwitch(ctx);
  ctx.RunFrame();
  EXPECT_EQ(s.label->text(), s.sound->soundOffText);

  s.sound->Toggle();
  EXPECT_FALSE(game::SoundMuted());
  EXPECT_FALSE(output.muted());
  // No frame runs between the click and this check, so Toggle itself has to rewrite the label.
  EXPECT_EQ(s.label->text(), s.sound->soundOnText) << "the label changes with the click";
}

TEST(SoundSwitch, FollowsAChangeMadeElsewhereWithinAFrame) {
  SceneTestContext ctx;
  Switch s = MakeSwitch(ctx);
  ctx.RunFrame();
  ASSERT_EQ(s.label->text(), s.sound->soundOnText);
  // This goes round the switch, which therefore has to compare its label with the setting as
  // frames pass.
  game::ToggleSoundMuted();  // as the key M does
  ctx.RunFrame();
  EXPECT_EQ(s.label->text(), s.sound->soundOffText);
}

}  // namespace
