/*
 * Binds the level-flow components to the names that scene data uses for them, their fields and
 * their callable methods. One function builds a chain per type: Register names the component, then
 * each Field or Method ties a string to a member pointer. The compiler checks the member but not
 * the string, so changing a quoted name breaks whatever still refers to the old one.
 */
#include "game/RegisterLevelFlowTypes.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MaterialCodec.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Icon.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"
#include "game/HeatGauge.h"
#include "game/LevelRecord.h"
#include "game/SteeringHint.h"
#include "game/VibrationSwitch.h"
#include "game/detail/SteeringGuide.h"
#include "player/PlayerController.h"
#include "widgets/RoundedRect.h"

namespace snake::game {

// Members left out here, such as SteeringHint's clock_ and LevelRecord's best_, are run-time state
// that starts from its initialiser in each new component.
void RegisterLevelFlowTypes(engine::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager")
      .Group("General")
      .Field("player", &GameManager::player)
      .Field("confettiFX", &GameManager::confettiFX)
      .Field("skyboxMat", &GameManager::skyboxMat)
      .Field("gradientDuration", &GameManager::gradientDuration)
      .Group("Level System")
      .Field("levels", &GameManager::levels)
      .Group("UI")
      .Field("mainScreen", &GameManager::mainScreen)
      .Field("gameScreen", &GameManager::gameScreen)
      .Field("levelCompleteText", &GameManager::levelCompleteText)
      .Field("gameOverScreen", &GameManager::gameOverScreen)
      .Field("barFill", &GameManager::barFill)
      .Field("levelText", &GameManager::levelText)
      .Field("nextLevelText", &GameManager::nextLevelText)
      .Method("LoadScene", &GameManager::LoadScene);
  // LevelRecord writes to these labels without a null test, clearedText when the level changes and
  // the other three on each late update, so a scene has to assign all four.
  registry.Register<LevelRecord>("LevelRecord")
      .Field("startLevelText", &LevelRecord::startLevelText)
      .Field("startBestText", &LevelRecord::startBestText)
      .Field("gameOverText", &LevelRecord::gameOverText)
      .Field("clearedText", &LevelRecord::clearedText);
  // The order of dots matters: DragPicture puts the first entry nearest the ring and draws each
  // next one smaller.
  registry.Register<SteeringGuide>("SteeringGuide")
      .Field("player", &SteeringGuide::player)
      .Field("picture", &SteeringGuide::picture)
      .Field("ring", &SteeringGuide::ring)
      .Field("knob", &SteeringGuide::knob)
      .Field("dots", &SteeringGuide::dots);
  // A dragRings below 1 would keep the drawn ring unlit, because the drag has to exceed the dead
  // zone to count as steering.
  registry.Register<SteeringHint>("SteeringHint")
      .Field("player", &SteeringHint::player)
      .Field("picture", &SteeringHint::picture)
      .Field("ring", &SteeringHint::ring)
      .Field("knob", &SteeringHint::knob)
      .Field("dots", &SteeringHint::dots)
      .Field("finger", &SteeringHint::finger)
      .Field("camera", &SteeringHint::camera)
      .Field("besideSnake", &SteeringHint::besideSnake)
      .Field("dragWay", &SteeringHint::dragWay)
      .Field("dragRings", &SteeringHint::dragRings);
  registry.Register<HeatGauge>("HeatGauge")
      .Field("player", &HeatGauge::player)
      .Field("gauge", &HeatGauge::gauge)
      .Field("column", &HeatGauge::column)
      .Field("bulb", &HeatGauge::bulb)
      .Field("warning", &HeatGauge::warning)
      .Field("shakeUnits", &HeatGauge::shakeUnits)
      .Field("pulse", &HeatGauge::pulse);
  // ShowSetting tests label and icon before using them, so either may stay unassigned.
  registry.Register<VibrationSwitch>("VibrationSwitch")
      .Field("label", &VibrationSwitch::label)
      .Field("icon", &VibrationSwitch::icon)
      .Field("onText", &VibrationSwitch::onText)
      .Field("offText", &VibrationSwitch::offText)
      .Method("Toggle", &VibrationSwitch::Toggle);
}

}  // namespace snake::game
