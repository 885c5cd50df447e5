/*
 * Checks that an effect plays the AudioSource its sound field points to once for every Play,
 * whether the pointer is set in code or read from a scene file.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleEffect.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

TEST(ParticleEffect, EveryPlayPlaysItsSoundOnce) {
  SceneTestContext ctx;
  auto& fx = ctx.Create("Confetti").AddComponent<engine::ParticleEffect>();
  auto& sound = ctx.Create("Fanfare").AddComponent<engine::AudioSource>();
  fx.sound = &sound;

  fx.Play();
  fx.Play();
  EXPECT_EQ(sound.playCount(), 2);
  // The second Play adds its burst to the first's, so the live count doubles.
  EXPECT_EQ(fx.particles().size(), 2u * static_cast<std::size_t>(fx.burstCount));
}

TEST(ParticleEffect, LoadsItsSoundFromTheSceneFile) {
  SceneTestContext ctx;
  // The scene file gives the sound by its object's name, and loading turns that into a pointer to
  // the AudioSource on it.
  ctx.LoadSceneText(R"({"objects": [
    {"name": "Fanfare", "components": [{"type": "AudioSource"}]},
    {"name": "Confetti", "components": [{"type": "ParticleEffect", "burstCount": 3, "sound": "Fanfare"}]}]})");
  auto* fx = ctx.scene().Find("Confetti")->GetComponent<engine::ParticleEffect>();
  auto* sound = ctx.scene().Find("Fanfare")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(fx && sound);
  fx->Play();
  EXPECT_EQ(sound->playCount(), 1);
}

}  // namespace
