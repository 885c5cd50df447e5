#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Material.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/services/Services.h"
#include "game/GameTypes.h"

namespace fuzz {
using engine::services;

namespace {
void SetUpOnce() {
  static const bool done = [] {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    // Prefabs, levels and materials the inputs may name: the fixtures over the game's content.
    services.content.SetRoot(SNAKE_FUZZ_FIXTURES);
    services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
    return true;
  }();
  (void)done;
}
}  // namespace

void SceneFileInput(const std::uint8_t* data, std::size_t size) {
  SetUpOnce();
  services.Reset(1, {});
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<engine::Scene> scene;
  try {
    auto json = std::make_shared<const nlohmann::json>(engine::ParseBoundedJson(text, "fuzz.json"));
    const engine::SceneDescription description = engine::MakeSceneDescription(json, "fuzz.json");
    scene = engine::BuildScene(description, services.content);
  } catch (const engine::SceneFileError&) {
    return;
  }
  // A scene the loader accepted must also survive its first frames.
  services.scenes.SetCurrent(std::move(scene));
  engine::FrameLoop loop;
  for (int frame = 0; frame < 3; ++frame) loop.RunFrame(1.0f / 60.0f);
  services.scenes.Unload();
}

}  // namespace fuzz
