// The sounds of the game scene as a player hears them: each file's measured loudness at the
// volume the scene plays it (the files are balanced by the sound generator; a volume in the scene
// must not undo that balance), and the tap under every button.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Loudness.h"
#include "SoundBank.h"
#include "WavFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using content_test::GameRun;

// Loudness of the file itself in LUFS, before any scene volume. A file that cannot be decoded
// throws, which GoogleTest reports as a failure of the running test.
double FileLoudness(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(engine::services.content.Resolve(path));
  const auto wav = soundgen::WavFile::Decode(bytes);
  if (!wav) throw std::runtime_error(path + ": " + wav.error().Message());
  return soundgen::MeasureLoudness(wav->samples, wav->sampleRate).integratedLufs;
}

// Matches the exact file name, extension included. A scene clip without a recipe throws, so it
// cannot slip into the balance unchecked.
soundgen::SoundRole RoleOf(const std::string& fileName) {
  for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank()) {
    if (recipe.fileName == fileName) return recipe.role;
  }
  throw std::runtime_error(fileName + " is not a sound the generator makes");
}

// Every clip the scene plays, at the loudest volume it is played at.
void Collect(engine::Transform& t, std::map<std::string, soundgen::MeasuredSound>& heard) {
  // Entries are keyed by file name without the folder, so a clip used by several sources gives one
  // entry.
  auto add = [&](const std::string& path, float volume) {
    if (path.empty()) return;
    const std::string name = std::filesystem::path(path).filename().string();
    // A volume is a linear gain, so it is turned into decibels and added: at 0.5 a file of -16
    // LUFS is heard at about -22. The floor of 1e-6 (-120 dB) keeps log10 finite for a volume of
    // zero.
    const double lufs = FileLoudness(path) + 20.0 * std::log10(std::max(volume, 1e-6f));
    auto [it, added] = heard.try_emplace(name, soundgen::MeasuredSound{name, RoleOf(name), lufs});
    // try_emplace leaves an existing entry alone, so a repeated clip has to raise it here to the
    // louder of the two.
    if (!added) it->second.loudnessLufs = std::max(it->second.loudnessLufs, lufs);
  };
  // Neither active nor enabled is asked, so sounds on objects that are switched off count too.
  for (const auto& component : t.object().components()) {
    if (auto* source = dynamic_cast<engine::AudioSource*>(component.get())) add(source->clip.path, source->volume);
    if (auto* music = dynamic_cast<engine::Music*>(component.get())) add(music->clip.path, music->volume);
  }
  for (engine::Transform* child : t.children()) Collect(*child, heard);
}

TEST(SoundBalance, AsHeardInTheGameTheBurstIsLoudestAndTheMusicUnderEveryEvent) {
  GameRun run;
  std::map<std::string, soundgen::MeasuredSound> heard;
  for (engine::Transform* root : run.scene().roots()) Collect(*root, heard);
  // The balance judges just what was collected, so a sound gone from the scene has to be caught
  // here.
  for (const char* expected : {"burst.wav", "warning.wav", "tap.wav", "music.wav", "checkpoint.wav", "portal.wav"}) {
    EXPECT_EQ(heard.count(expected), 1u) << expected << " is not played by the scene";
  }
  std::vector<soundgen::MeasuredSound> sounds;
  for (const auto& [name, sound] : heard) sounds.push_back(sound);
  EXPECT_EQ(soundgen::SoundCheck::Balance(sounds), std::vector<std::string>{});
}

// Inactive objects are walked as well, which brings in buttons of screens not yet shown.
void CollectButtons(engine::Transform& t, std::vector<engine::Button*>& buttons) {
  if (auto* button = t.object().GetComponent<engine::Button>()) buttons.push_back(button);
  for (engine::Transform* child : t.children()) CollectButtons(*child, buttons);
}

TEST(GameSounds, EveryButtonPlaysTheTap) {
  GameRun run;
  std::vector<engine::Button*> buttons;
  for (engine::Transform* root : run.scene().roots()) CollectButtons(*root, buttons);
  // Without a button the loop below would pass having checked nothing.
  ASSERT_FALSE(buttons.empty());
  for (engine::Button* button : buttons) {
    const std::string where = button->object().Path();
    // Has to stop the test, as the next line dereferences clickFX.
    ASSERT_TRUE(button->clickFX) << where << " plays no sound";
    auto* tap = button->clickFX->GetComponent<engine::AudioSource>();
    ASSERT_NE(tap, nullptr) << where;
    EXPECT_EQ(std::filesystem::path(tap->clip.path).filename(), "tap.wav") << where;
  }
}

}  // namespace
