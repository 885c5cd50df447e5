#pragma once
// A small fixed-step harness: fresh services, a scene made current, and frames run on demand.
//
//   SceneTestContext ctx;
//   auto& probe = ctx.Create("Probe").AddComponent<HookRecorder>();
//   ctx.RunFrames(3);

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/loop/EngineStart.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace snake::testing_support {

class SceneTestContext {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  // Starts the engine as the program does (every type registered, the services reset; store and
  // analytics in memory unless dataDir is given; a 1080x1920 screen) and makes an empty scene with
  // these settings current. Its end unloads the scene and lets the data folder go.
  explicit SceneTestContext(engine::SceneSettings settings = {}, std::uint32_t seed = 1,
                            const std::filesystem::path& dataDir = {});
  ~SceneTestContext();
  SceneTestContext(const SceneTestContext&) = delete;
  SceneTestContext& operator=(const SceneTestContext&) = delete;

  engine::Scene& scene() const { return *engine::services.scenes.current(); }
  engine::SceneObject& Create(const std::string& name, engine::SceneObject* parent = nullptr);

  // Replaces the scene with one built from scene-file text; raises SceneFileError.
  void LoadSceneText(const std::string& json, const std::string& fileName = "test.json");
  // Replaces the scene with a file of the content folder; raises SceneFileError.
  void LoadSceneFile(const std::string& contentPath);

  void RunFrames(int count, float frameTime = kFrameTime);
  void RunFrame(float frameTime = kFrameTime) { RunFrames(1, frameTime); }
  engine::FrameLoop& loop() { return loop_; }
  engine::Pointer& pointer() const { return engine::services.pointer; }

 private:
  static engine::EngineStart Start(std::uint32_t seed, const std::filesystem::path& dataDir);
  engine::EngineRun engine_;
  engine::FrameLoop loop_;
};

// The fixtures folder of the tests (tests/fixtures).
std::filesystem::path FixturesDir();
// A fresh, empty folder under the system temp folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace snake::testing_support
