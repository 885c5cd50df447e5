/*
 * Starts the engine on a data folder of its own, loads the game scene and advances it in steps of
 * kFrameTime. Tap merely queues a press, which the loop's callback delivers, so nothing happens
 * until Frames or RunUntil runs. Lookups go to the current scene through the global services, so a
 * reference taken before a reload must be fetched again after it.
 */
#include "GameRun.h"

#include <fstream>
#include <stdexcept>

#include "app/ProgramStart.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/GameManager.h"

using namespace snake;

namespace snake::content_test {
using engine::services;

GameRun::GameRun(const ProgressFile& progress) : GameRun(progress.text, 0) {}

GameRun::GameRun(int storedLevel)
    : GameRun(storedLevel > 0 ? "{\"level\":" + std::to_string(storedLevel) + "}" : "", 0) {}

GameRun::GameRun(const std::string& progressText, int)
    : loop_([this](std::uint64_t) {
        // The counter runs 2, 1, 0: press in the first frame, release in the second. The feed hook
        // comes last, so it can override a queued tap within the same frame.
        if (tapFrames_ == 2) services.pointer.Press(tapAt_);
        if (tapFrames_ == 1) services.pointer.Release();
        if (tapFrames_ > 0) --tapFrames_;
        if (feed) feed(services.pointer);
      }) {
  // The progress file has to exist before the engine starts on this folder; empty text leaves the
  // folder without one.
  if (!progressText.empty()) std::ofstream(data_.path() / "progress.json") << progressText;
  engine::EngineStart start = app::ProgramStart();
  start.content = {SNAKE_CONTENT_DIR};
  start.dataDir = data_.path();
  engine_.emplace(start);
  services.scenes.SetBuildList({{"scenes/game.json", false}});
  services.scenes.LoadFirst();
}

GameRun::~GameRun() = default;

engine::Scene& GameRun::scene() const {
  return *services.scenes.current();
}

game::GameManager& GameRun::manager() const {
  if (!game::GameManager::ins) throw std::logic_error("the game scene has no GameManager");
  return *game::GameManager::ins;
}

engine::SceneObject& GameRun::Find(const std::string& path) const {
  engine::SceneObject* o = scene().Find(path);
  if (!o) throw std::logic_error("no object at " + path);
  return *o;
}

void GameRun::Frames(int count) {
  for (int i = 0; i < count; ++i) loop_.RunFrame(kFrameTime);
}

bool GameRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more after the last.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    loop_.RunFrame(kFrameTime);
  }
  return done();
}

void GameRun::Tap(Vec2 at) {
  tapAt_ = at;
  tapFrames_ = 2;
}

Vec2 GameRun::ScreenCentre(const std::string& path) const {
  auto* layout = Find(path).GetComponent<engine::RectLayout>();
  if (!layout || !layout->FindCanvas()) throw std::logic_error(path + " is not a UI object");
  const RectF r = layout->rect();
  const Vec2 lowerLeft = layout->CanvasPosition();
  // Canvas units become pixels at the end: a 200 by 100 rectangle at (100, 50) has its centre at
  // (200, 100), which is pixel (400, 200) at scale 2.
  return Vec2{lowerLeft.x + r.width * 0.5f, lowerLeft.y + r.height * 0.5f} * layout->FindCanvas()->ScaleFactor();
}

}  // namespace snake::content_test
