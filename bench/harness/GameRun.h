#pragma once
// One headless run of a scene file driven by the course pilot: the services set up as the program
// sets them up, the frame loop with the pilot feeding the pointer, and what measurements and soak
// runs read off it (levels completed, the snake, the state of every pose).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CoursePilot.h"
#include "engine/loop/EngineStart.h"
#include "engine/loop/FrameLoop.h"

namespace snake::engine {
class Pointer;
class Scene;
}  // namespace snake::engine
namespace snake::autoplay {
class Autoplayer;
}
namespace snake::game {
class PlayerController;
}

namespace snake::harness {

struct GameRunSettings {
  std::filesystem::path content;           // laid over the game's own content; empty plays the game's own
  std::string scene = "scenes/game.json";  // content path of the scene file
  std::filesystem::path dataDir;           // progress and analytics; empty keeps them in memory
  std::uint32_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // The game's built-in player steers (it plays the real levels), else the course pilot.
  bool autoplay = false;
  CoursePilot::Settings pilot;
};

class GameRun {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  // Loads the scene; raises SceneFileError for a refused file.
  explicit GameRun(const GameRunSettings& settings);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void RunFrame(float frameTime = kFrameTime) {
    frameTime_ = frameTime;
    loop_.RunFrame(frameTime);
  }
  // Runs frames until `levels` more levels are completed, the run fails, or maxFrames pass.
  // True when the levels were completed.
  bool RunLevels(int levels, std::uint64_t maxFrames);

  engine::Scene& scene() const;
  game::PlayerController* snake() const;
  CoursePilot& pilot() { return pilot_; }
  // Time the pilot or the built-in player took to feed the pointer in the last frame: theirs,
  // not the game's.
  double lastFeedSeconds() const { return lastFeedSeconds_; }
  double lastFeedCpuSeconds() const { return lastFeedCpuSeconds_; }  // the same on this thread's clock
  // Replaces the pilot as what feeds the pointer before each frame (nullptr: the pilot again).
  void SetPointerFeed(std::function<void(engine::Pointer&)> feed) { feed_ = std::move(feed); }
  engine::FrameLoop& loop() { return loop_; }
  int levelsCompleted() const;
  int levelsFailed() const;

 private:
  void CountNewEvents() const;

  engine::EngineRun engine_;
  CoursePilot pilot_;
  std::unique_ptr<autoplay::Autoplayer> autoplayer_;
  mutable std::size_t seenEvents_ = 0;  // analytics events counted so far
  mutable int completed_ = 0;
  mutable int failed_ = 0;
  std::function<void(engine::Pointer&)> feed_;
  double lastFeedSeconds_ = 0.0;
  double lastFeedCpuSeconds_ = 0.0;
  engine::FrameLoop loop_;
  float frameTime_ = kFrameTime;
};

// Processor time this thread has used, in seconds: unlike the wall clock it leaves out the time
// another guest of this machine held the processor.
double ThreadCpuSeconds();

// The fixtures folder (tests/fixtures) and the game's content folder of this source tree.
std::filesystem::path FixturesDir();
std::filesystem::path GameContentDir();

}  // namespace snake::harness
