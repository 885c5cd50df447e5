/*
 * Binds scene-file names to the references and settings of GameManager, and makes LoadScene
 * callable by name, so a scene can wire the level flow without code.
 */
#include "game/RegisterLevelFlowTypes.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/graphics/MaterialCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "game/GameManager.h"

namespace game {

void RegisterLevelFlowTypes(engine::ComponentRegistry& registry) {
  // Running state such as levelNo, yOffset, finishHole and the blend colours is not listed, so a
  // scene file cannot set it here. The group names follow the sections of the class.
  registry
      .Register<GameManager>("GameManager")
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
}

}  // namespace game
