/*
 * Starts the engine from the run's settings, loads one scene and drives it frame by frame. Before
 * each frame the loop's callback lets one player feed the pointer and records how long that took,
 * so callers can subtract it from the game's time. Progress is read from the analytics events:
 * finished levels are tallied as completed or failed when a caller asks for the totals.
 */
#include "GameRun.h"

#include <chrono>
#include <ctime>

#include "InstructionCount.h"
#include "app/ProgramStart.h"
#include "autoplay/Autoplayer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

using namespace snake;

namespace snake::harness {
using engine::services;

namespace {
engine::EngineStart Start(const GameRunSettings& settings) {
  engine::EngineStart start = app::ProgramStart();
  start.content = {GameContentDir()};
  // Goes in front of the game's own folder, which stays in the list behind it.
  if (!settings.content.empty()) start.content.insert(start.content.begin(), settings.content);
  start.seed = settings.seed;
  start.dataDir = settings.dataDir;
  start.screen = {settings.screenWidth, settings.screenHeight};
  return start;
}
}  // namespace

// Only the difference between two readings on the same thread means anything, as the callback
// below takes it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::filesystem::path FixturesDir() {
  return SNAKE_HARNESS_FIXTURES;
}
std::filesystem::path GameContentDir() {
  return SNAKE_CONTENT_DIR;
}

GameRun::GameRun(const GameRunSettings& settings)
    : engine_(Start(settings)), pilot_(settings.pilot), loop_([this](std::uint64_t) {
        // The player's part of the frame, not the game's: timed apart and left out of counts.
        count::Pause();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        // A custom feed wins over the built-in player, which wins over the course pilot. Only the
        // pilot needs the frame's length, which RunFrame stores before it runs the loop.
        if (feed_) feed_(services.pointer);
        else if (autoplayer_) autoplayer_->Feed(services.pointer);
        else pilot_.Feed(services.pointer, frameTime_);
        lastFeedSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lastFeedCpuSeconds_ = ThreadCpuSeconds() - cpuStart;
        count::Resume();
      }) {
  if (settings.autoplay) autoplayer_ = std::make_unique<autoplay::Autoplayer>(0);
  services.scenes.SetBuildList({{settings.scene, false}});
  services.scenes.LoadFirst();
}

GameRun::~GameRun() = default;

bool GameRun::RunLevels(int levels, std::uint64_t maxFrames) {
  // Counts from the levels already completed: with 3 done, asking for 2 more stops at 5.
  const int target = levelsCompleted() + levels;
  const int failed = levelsFailed();
  std::size_t seenEvents = services.analytics.events().size();
  for (std::uint64_t f = 0; f < maxFrames; ++f) {
    RunFrame(frameTime_);
    // The totals can change only when an event arrives, so other frames skip the check.
    if (services.analytics.events().size() == seenEvents) continue;
    seenEvents = services.analytics.events().size();
    // Tested before the target, so a failure ends the run as false even if the target is reached
    // too.
    if (levelsFailed() != failed) return false;
    if (levelsCompleted() >= target) return true;
  }
  return false;
}

// Needs a loaded scene, since the pointer is dereferenced unchecked.
engine::Scene& GameRun::scene() const {
  return *services.scenes.current();
}

game::PlayerController* GameRun::snake() const {
  game::GameManager* manager = game::GameManager::ins;
  if (!manager || !manager->player) return nullptr;
  return manager->player->object().GetComponent<game::PlayerController>();
}

// Resumes at the first unseen event, so repeated calls count each one once. It is const because
// the tallies are a mutable cache.
void GameRun::CountNewEvents() const {
  const auto& events = services.analytics.events();
  if (events.size() < seenEvents_) seenEvents_ = completed_ = failed_ = 0;  // the services were reset
  for (; seenEvents_ < events.size(); ++seenEvents_) {
    const nlohmann::json& e = events[seenEvents_];
    if (e.at("event").get_ref<const std::string&>() != "level_finished") continue;
    (e.at("completed").get<bool>() ? completed_ : failed_) += 1;
  }
}

int GameRun::levelsCompleted() const {
  CountNewEvents();
  return completed_;
}

int GameRun::levelsFailed() const {
  CountNewEvents();
  return failed_;
}

}  // namespace snake::harness
