#pragma once
// The real game scene, run frame by frame: the game's own content, a fresh data folder (with a
// stored level when asked), and a pointer fed by the test at frame step 1.
//
//   GameRun run(3);                     // level 3 stored
//   run.Tap(run.ScreenCentre("UI/GameOverScreen/Card/Retry"));
//   run.Frames(10);

#include <functional>
#include <optional>
#include <string>

#include "common/Vec.h"
#include "engine/loop/EngineStart.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/services/Pointer.h"
#include "support/SceneTestContext.h"

namespace snake::game {
class GameManager;
}

namespace snake::content_test {

class GameRun {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit GameRun(int storedLevel = 0);
  // A data folder whose progress.json holds exactly this text.
  struct ProgressFile {
    std::string text;
  };
  explicit GameRun(const ProgressFile& progress);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::Scene& scene() const;
  game::GameManager& manager() const;
  engine::SceneObject& Find(const std::string& path) const;
  const std::filesystem::path& dataDir() const { return data_.path(); }

  // Called at frame step 1 of every frame, before the pointer takes its state.
  std::function<void(engine::Pointer&)> feed;

  void Frames(int count);
  // Runs frames until done() holds; false when maxFrames ran first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Presses in the next frame and lifts in the one after.
  void Tap(Vec2 at);
  // The centre of a UI object's rectangle, in screen pixels.
  Vec2 ScreenCentre(const std::string& path) const;

 private:
  GameRun(const std::string& progressText, int);

  testing_support::TempDir data_;
  std::optional<engine::EngineRun> engine_;  // started once the data folder holds its progress
  engine::FrameLoop loop_;
  int tapFrames_ = 0;
  Vec2 tapAt_{};
};

}  // namespace snake::content_test
