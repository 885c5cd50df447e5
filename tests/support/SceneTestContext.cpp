/*
 * Puts the global services into a known state, makes a scene current and drives its frames, then
 * closes down what it opened. The constructor works in order: types, content roots, service reset,
 * then the scene, which is built from the types and the clock. Since the services are global, two
 * contexts alive at once would share them.
 */
#include "SceneTestContext.h"

#include <atomic>
#include <random>
#include <unistd.h>

#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/graphics/Material.h"
#include "app/RegisterProgramTypes.h"
#include "engine/scene/AuthoringFault.h"

namespace testing_support {
using engine::services;

SceneTestContext::SceneTestContext(engine::SceneSettings settings, std::uint32_t seed,
                                   const std::filesystem::path& dataDir) {
  // Every context starts from the program's own types; a test adds its fakes after this.
  services.types.Clear();
  app::RegisterProgramTypes(services.types);
  // Fixtures first, then the real content (materials, shaders, sounds) under them; unless the
  // test has pointed the content somewhere itself.
  static int generationSetHere = -1;
  // A generation equal to the one remembered means the roots are still those set here by an
  // earlier context, so they are set afresh. A different one means somebody else chose the root,
  // and it is kept.
  if (services.content.root().empty() || services.content.rootGeneration() == generationSetHere) {
    services.content.SetRoot(FixturesDir());
    services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
    // Read after both roots are added, so the number includes whatever those calls did to it.
    generationSetHere = services.content.rootGeneration();
    engine::ClearMaterialCache();
  }
  services.Reset(seed, dataDir);
  services.screen = {1080, 1920};
  engine::ResetAuthoringFaultReports();
  services.scenes.SetCurrent(
      std::make_unique<engine::Scene>(std::move(settings), "test", services.time, services.types.systems()));
}

SceneTestContext::~SceneTestContext() {
  // The scene goes first, while the store and analytics are still open to anything its teardown
  // writes.
  services.scenes.Unload();
  services.store.Close();
  services.analytics.Close();
  services.dataFolder.Release();
}

engine::SceneObject& SceneTestContext::Create(const std::string& name, engine::SceneObject* parent) {
  return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
}

void SceneTestContext::LoadSceneText(const std::string& json, const std::string& fileName) {
  // Parsing comes before the unload, so text that fails to parse throws with the old scene still
  // current.
  const engine::SceneDescription d = engine::ParseSceneDescription(json, fileName);
  services.scenes.Unload();
  services.scenes.SetCurrent(engine::BuildScene(d, services.content, services.types, services.time));
}

void SceneTestContext::LoadSceneFile(const std::string& contentPath) {
  services.scenes.Unload();
  // A build list of one entry makes this file the first scene.
  services.scenes.SetBuildList({{contentPath, false}});
  services.scenes.LoadFirst();
}

void SceneTestContext::RunFrames(int count, float frameTime) {
  for (int i = 0; i < count; ++i) loop_.RunFrame(frameTime);
}

std::filesystem::path FixturesDir() { return SNAKE_TEST_FIXTURES; }

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The process id separates parallel test runs, the counter separates folders within a run, and
  // the random number avoids a folder left by an earlier process with the same id.
  path_ = std::filesystem::temp_directory_path() /
          ("snake-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing, because an exception leaving a
  // destructor would end the test run.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
