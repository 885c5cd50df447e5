/*
 * Drives the engine for tests through the global services: the engine is started first, a scene is
 * then made current in them, and frames run only when asked for. Loading another scene unloads the
 * current one, so references to its objects must not be kept across a load. Temporary folders work
 * on their own, without the engine.
 */
#include "SceneTestContext.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "app/ProgramStart.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"

using namespace snake;

namespace snake::testing_support {
using engine::services;

SceneTestContext::SceneTestContext(engine::SceneSettings settings, std::uint32_t seed,
                                   const std::filesystem::path& dataDir)
    : engine_(Start(seed, dataDir)) {
  services.scenes.SetCurrent(std::make_unique<engine::Scene>(std::move(settings), "test", services.time,
                                                             services.faults, services.types.systems()));
}

engine::EngineStart SceneTestContext::Start(std::uint32_t seed, const std::filesystem::path& dataDir) {
  // Every context starts from the program's own types; a test adds its fakes after this.
  engine::EngineStart start = app::ProgramStart();
  // Fixtures first, then the real content (materials, shaders, sounds) under them; unless the
  // test has pointed the content somewhere else itself.
  const std::filesystem::path& root = services.content.root();
  // An empty root, or the fixtures root an earlier context left behind, gets the default pair;
  // with any other root start.content stays as ProgramStart gave it.
  if (root.empty() || root == FixturesDir()) start.content = {FixturesDir(), SNAKE_CONTENT_DIR};
  start.seed = seed;
  start.dataDir = dataDir;
  return start;
}

SceneTestContext::~SceneTestContext() = default;

engine::SceneObject& SceneTestContext::Create(const std::string& name, engine::SceneObject* parent) {
  return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
}

void SceneTestContext::LoadSceneText(const std::string& json, const std::string& fileName) {
  const engine::SceneDescription d = engine::ParseSceneDescription(json, fileName);
  // Parsing has already succeeded here, so malformed text leaves the old scene in place; a failure
  // in BuildScene comes after the old scene is unloaded.
  services.scenes.Unload();
  services.scenes.SetCurrent(engine::BuildScene(d, services.content, services.types, services.time, services.faults));
}

void SceneTestContext::LoadSceneFile(const std::string& contentPath) {
  services.scenes.Unload();
  services.scenes.SetBuildList({{contentPath, false}});
  services.scenes.LoadFirst();
}

void SceneTestContext::RunFrames(int count, float frameTime) {
  for (int i = 0; i < count; ++i) loop_.RunFrame(frameTime);
}

std::filesystem::path FixturesDir() {
  return SNAKE_TEST_FIXTURES;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The process id keeps parallel test processes apart and the counter keeps folders within one
  // process apart.
  path_ = std::filesystem::temp_directory_path() /
          ("snake-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error_code a failed removal is ignored instead of throwing, which in a destructor
  // would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace snake::testing_support
