#pragma once
// The level flow: turns the stored level number into a visible level (sky and platform colours,
// checkpoints armed, finish hole found), starts play on the first tap, drives the progress bar,
// ends a failed run, and runs the transition that builds the next level above the finished one.

#include <cstdint>
#include <memory>

#include "common/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Sequence.h"

namespace snake::engine {
class Image;
class Material;
class ParticleEffect;
class TextLabel;
}  // namespace snake::engine

namespace snake::game {

class GameManager : public engine::Component {
 public:
  static inline GameManager* ins = nullptr;

  // The level transition's shape, which the content check replays to fly the camera along it.
  static constexpr float kLevelGap = 20.0f;               // world units from a level's top to the next base
  static constexpr float kTransitionHoldSeconds = 0.5f;   // stage 1: the camera stays on the portal
  static constexpr float kTransitionGlideSeconds = 1.5f;  // stage 2: it glides up to the next start
  static constexpr float kGlideSmoothSpeed = 15.0f;
  static constexpr float kPlaySmoothSpeed = 1.0f;

  // General
  engine::Ref<engine::Transform> player;           // the head visual, which carries the snake
  engine::Ref<engine::ParticleEffect> confettiFX;  // played when a level is completed
  std::shared_ptr<engine::Material> skyboxMat;     // "_TopColor", "_MiddleColor", "_BottomColor"
  float gradientDuration = 0.0f;                   // seconds a full sky blend would take
  engine::Ref<engine::Transform> finishHole;       // of the current level; set by InitLevel
  bool gradientColoring = false;                   // a sky blend is prepared or under way
  ColorF oldTopCol{};
  ColorF oldMidCol{};
  ColorF oldBotCol{};
  ColorF newTopCol{};
  ColorF newMidCol{};
  ColorF newBotCol{};
  float colorTime = 0.0f;  // blend progress, 0 old colours, 1 new

  // Level System
  std::int32_t level = 0;                                 // 1-based, as stored
  engine::List<engine::Ref<engine::SceneObject>> levels;  // the 15 level layouts
  std::int32_t levelNo = 0;                               // index into levels of the level played
  float yOffset = 0.0f;                                   // world height of the current level's base

  // UI
  engine::Ref<engine::SceneObject> mainScreen;
  engine::Ref<engine::SceneObject> gameScreen;
  engine::Ref<engine::SceneObject> levelCompleteText;  // its animation has the trigger "ShowText"
  engine::Ref<engine::SceneObject> gameOverScreen;
  engine::Ref<engine::Image> barFill;
  engine::Ref<engine::TextLabel> levelText;
  engine::Ref<engine::TextLabel> nextLevelText;

  GameManager() = default;
  ~GameManager() override;

  void InitLevel();
  void LevelComplete();
  void GameOver();
  void LoadScene();

  // The level number after `current`; the largest level number stays where it is.
  static std::int32_t NextLevel(std::int32_t current);
  // Index into levels for a level number: (level - 1) mod 15 for levels of 1 or more.
  static std::int32_t LevelIndex(std::int32_t levelNumber);

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameUpdate() override;

 private:
  engine::Sequence LevelTransition();
};

}  // namespace snake::game
