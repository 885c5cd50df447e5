/*
 * Sets up the stored level, starts play on a tap, updates the progress bar and sky each frame, and
 * moves the run on to the next level. InitLevel serves both the first frame and LevelTransition,
 * and takes the level number from the store, so the transition must store the new number before
 * calling it. gradientColoring decides whether InitLevel paints the sky at once or only records
 * the two ends of a blend, and whether FrameUpdate advances that blend.
 */
#include "game/GameManager.h"

#include <limits>
#include <string>

#include "camera/CameraFollow.h"
#include "common/MathUtil.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Require.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "game/detail/CheckpointGate.h"
#include "player/PlayerController.h"

namespace snake::game {
using engine::Deref;
using engine::Instance;
using engine::ParentOf;
using engine::Require;
using engine::services;

namespace {
constexpr int kLevelLayouts = 15;
constexpr float kSaturation = 0.3f;
constexpr float kValue = 0.9f;
const char* const kTopColor = "_TopColor";
const char* const kMiddleColor = "_MiddleColor";
const char* const kBottomColor = "_BottomColor";

void PaintMain(engine::Transform& t, ColorF colour) {
  Require<engine::MeshRenderer>(t.object()).material()->SetColor(colour);
}
}  // namespace

GameManager::~GameManager() {
  // Only clears the pointer if it is still this manager, so destroying an older one does not wipe
  // out its successor.
  if (ins == this) ins = nullptr;
}

std::int32_t GameManager::NextLevel(std::int32_t current) {
  // Stops at the maximum because signed overflow is undefined.
  return current < std::numeric_limits<std::int32_t>::max() ? current + 1 : current;
}

std::int32_t GameManager::LevelIndex(std::int32_t levelNumber) {
  // Levels 1 to 15 give 0 to 14, and 16 gives 0 again; a remainder of 0 is the last layout.
  const std::int32_t r = levelNumber % kLevelLayouts;  // truncating: the sign follows the level
  return r == 0 ? kLevelLayouts - 1 : r - 1;
}

void GameManager::Created() {
  services.targetFrameRate = 60;
  ins = this;
}

void GameManager::BeforeFirstFrame() {
  InitLevel();
}

void GameManager::InitLevel() {
  level = services.store.GetInt("level", 1);
  levelNo = LevelIndex(level);
  levelText->SetText(std::to_string(level));
  nextLevelText->SetText(std::to_string(NextLevel(level)));

  engine::SceneObject& levelObject = *levels[levelNo];
  levelObject.SetActive(true);

  const float h = services.random.Range(0.0f, 1.0f);
  const ColorF platformColor = HsvToRgb(h, kSaturation, kValue);
  engine::Material& sky = Deref(skyboxMat, "the sky material");
  if (!gradientColoring) {
    // The sky shares the platforms' hue but is paler: saturations 0.05, 0.10 and 0.15 from top to
    // bottom, against 0.30.
    sky.SetColor(kTopColor, HsvToRgb(h, kSaturation - 0.25f, kValue));
    sky.SetColor(kMiddleColor, HsvToRgb(h, kSaturation - 0.2f, kValue));
    sky.SetColor(kBottomColor, HsvToRgb(h, kSaturation - 0.15f, kValue));
  } else {
    // The blend starts from the colours the sky has now; nothing is painted here, and FrameUpdate
    // does the mixing.
    oldTopCol = sky.GetColor(kTopColor);
    oldMidCol = sky.GetColor(kMiddleColor);
    oldBotCol = sky.GetColor(kBottomColor);
    newTopCol = HsvToRgb(h, kSaturation - 0.2f, kValue);
    newMidCol = HsvToRgb(h, kSaturation - 0.15f, kValue);
    newBotCol = HsvToRgb(h, kSaturation - 0.1f, kValue);
  }

  engine::Transform& layout = levelObject.transform();
  for (int i = 0; i < layout.childCount(); ++i) {
    engine::Transform& child = layout.GetChild(i);
    engine::SceneObject& object = child.object();
    if (object.CompareTag("PlatformObj")) PaintMain(child, platformColor);
    if (object.name() == "FinalPlatform") {
      // FrameUpdate reads finishHole for the progress bar, so a layout needs a "FinalPlatform"
      // with at least one child.
      finishHole = &child.GetChild(0);
      Require<engine::Collider>(finishHole->object()).SetEnabled(true);
    }
    if (object.CompareTag("CheckPoint")) {
      // Layouts come round again after fifteen levels, so gates are armed afresh whatever state
      // earlier play left them in.
      Require<engine::Collider>(object).SetEnabled(true);
      Require<engine::AnimationController>(object).SetBool("EnableCheckpoint", false);
      for (int post : {1, 2}) PaintMain(CheckpointLamp(child, post), ColorF::Red());
    }
  }
}

void GameManager::FrameUpdate() {
  // Hiding the main screen makes this condition false, so later taps do not report another start.
  if (mainScreen->activeInHierarchy() && services.pointer.pressedThisFrame()) {
    services.analytics.LevelStarted(std::to_string(level));
    mainScreen->SetActive(false);
    gameScreen->SetActive(true);
  }

  // Progress is measured from the level's base: base 100, finish 140 and player 110 give 10 / 40 =
  // 0.25.
  barFill->SetFillAmount((player->position().y - yOffset) / (finishHole->position().y - yOffset));

  if (gradientColoring) {
    engine::Material& sky = Deref(skyboxMat, "the sky material");
    // Colours are set before colorTime advances, so a blend's first frame still shows the old sky.
    sky.SetColor(kTopColor, Lerp(oldTopCol, newTopCol, colorTime));
    sky.SetColor(kMiddleColor, Lerp(oldMidCol, newMidCol, colorTime));
    sky.SetColor(kBottomColor, Lerp(oldBotCol, newBotCol, colorTime));
    // A blend of no duration is complete after its first frame, even a frame of no time (whose
    // 0 / 0 would make every later sky colour NaN).
    colorTime = gradientDuration != 0.0f ? colorTime + services.time.deltaTime() / gradientDuration : 1.0f;
  }
}

void GameManager::GameOver() {
  // Nothing is stored on a failure, so the stored level number stays at the level just lost.
  services.analytics.LevelFinished(false, 0.0f, std::to_string(level));
  gameScreen->SetActive(false);
  gameOverScreen->SetActive(true);
}

void GameManager::LoadScene() {
  services.scenes.LoadScene(0);
}

void GameManager::LevelComplete() {
  StartSequence(LevelTransition());
}

engine::Sequence GameManager::LevelTransition() {
  // Stage 1: report, store, and build the next level above the finished one.
  services.analytics.LevelFinished(true, 0.0f, std::to_string(level));
  // Advanced only after the report above, which needs the finished level's number.
  level = NextLevel(level);
  services.store.SetInt("level", level);
  gameScreen->SetActive(false);
  confettiFX->Play();
  Require<engine::AnimationController>(*levelCompleteText).SetTrigger("ShowText");
  // levelNo still points at the finished layout here; after InitLevel it would give the wrong
  // height. The third child's vertical scale serves as the level's height.
  const float height = levels[levelNo]->transform().GetChild(2).localScale().y;
  // Makes InitLevel record a blend instead of painting. It is switched off again before the first
  // wait, so the sky holds still during stage 1.
  gradientColoring = true;
  // From a base of 0, a level 60 high puts the next base at 60 + 20 = 80.
  yOffset = yOffset + (height + kLevelGap);
  InitLevel();
  engine::SceneObject& next = *levels[levelNo];
  next.transform().SetPosition({0.0f, yOffset, 0.0f});
  engine::Transform& body = ParentOf(ParentOf(*player));
  // Read after the layout has been moved, since the start point is a child that moves with it.
  body.SetPosition(next.transform().GetChild(0).position());
  gradientColoring = false;
  co_await engine::WaitSeconds{kTransitionHoldSeconds};

  // Stage 2: the sky blends and the camera glides up to the new level.
  gradientColoring = true;
  CameraFollow& follow = Instance(CameraFollow::ins);
  follow.smoothSpeed = kGlideSmoothSpeed;
  // The body already stands at the new start, so aiming the camera at it produces the glide.
  follow.target = &body;
  co_await engine::WaitSeconds{kTransitionGlideSeconds};

  // Stage 3: play on.
  services.analytics.LevelStarted(std::to_string(level));
  gameScreen->SetActive(true);
  Require<PlayerController>(player->object()).ResetForNextLevel();
  // Looked up again rather than kept across the wait, during which the camera could have been
  // replaced.
  CameraFollow& camera = Instance(CameraFollow::ins);
  camera.smoothSpeed = kPlaySmoothSpeed;
  camera.target = player;
  // Back to 0 so the next transition's blend begins at its old colours; this one ends wherever it
  // has got to.
  colorTime = 0.0f;
  gradientColoring = false;
}

}  // namespace snake::game
