#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "app/ProgramStart.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/loop/FrameLoop.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::fuzz {
using engine::services;

void SceneFileInput(const std::uint8_t* data, std::size_t size) {
  // Prefabs, levels and materials the inputs may name: the fixtures over the game's content.
  engine::EngineStart start = app::ProgramStart();
  start.content = {SNAKE_FUZZ_FIXTURES, SNAKE_CONTENT_DIR};
  const engine::EngineRun engine(start);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<engine::Scene> scene;
  try {
    const engine::SceneDescription description = engine::ParseSceneDescription(text, "fuzz.json");
    scene = engine::BuildScene(description, services.content, services.types, services.time, services.faults);
  } catch (const engine::SceneFileError&) {
    return;
  }
  // A scene the loader accepted must also survive its first frames.
  services.scenes.SetCurrent(std::move(scene));
  engine::FrameLoop loop;
  for (int frame = 0; frame < 3; ++frame) loop.RunFrame(1.0f / 60.0f);
}

}  // namespace snake::fuzz
