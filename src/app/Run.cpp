#include "app/Run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/RunStats.h"
#include "engine/io/SceneFileError.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/services/InputRecording.h"
#include "engine/services/Services.h"

namespace app {
using engine::services;
namespace fs = std::filesystem;

namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// A headless run with nothing else to stop it.
constexpr std::uint64_t kDefaultHeadlessFrames = 600;
// After the last event of a replay, long enough for its consequences to play out.
constexpr std::uint64_t kFramesAfterReplay = 300;

fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "snake-ascent";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/snake-ascent";
  return fs::path("snake-ascent-data");
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in) || in.eof();
}
}  // namespace

int Run(const Options& options, const char* argv0) {
  services.content.SetRoot(options.content.empty() ? engine::FindContentRoot(argv0) : fs::path(options.content));

  std::unique_ptr<engine::InputRecording> replay;
  if (!options.replay.empty()) {
    std::string text;
    if (!ReadFile(options.replay, text)) {
      std::fprintf(stderr, "recording %s: cannot read the file\n", options.replay.c_str());
      return 2;
    }
    try {
      replay = std::make_unique<engine::InputRecording>(engine::ParseInputRecording(text, options.replay));
    } catch (const engine::RecordingError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }

  const std::uint32_t seed = options.seed.value_or(replay ? replay->seed : 1u);
  services.Reset(seed, options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir));
  services.screen.width = options.screenWidth.value_or(replay ? replay->screenWidth : 1080);
  services.screen.height = options.screenHeight.value_or(replay ? replay->screenHeight : 1920);

  if (!options.headless) {
    std::fprintf(stderr, "snake-ascent: the window is not built yet; run with --headless\n");
    return 1;
  }

  if (options.scene.empty()) services.scenes.SetBuildList({{"scenes/game.json", false}});
  else services.scenes.SetBuildList({{options.scene, true}});
  try {
    services.scenes.LoadFirst(services.content);
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }

  std::unique_ptr<engine::RecordingPlayer> player;
  if (replay) player = std::make_unique<engine::RecordingPlayer>(*replay);
  engine::RecordingRecorder recorder;
  recorder.recording().screenWidth = services.screen.width;
  recorder.recording().screenHeight = services.screen.height;
  recorder.recording().seed = seed;

  engine::FrameLoop::Hooks hooks;
  hooks.feedPointer = [&](std::uint64_t frame) {
    if (player) player->Apply(frame, services.pointer);
  };
  engine::FrameLoop loop(hooks);

  std::uint64_t frames = kDefaultHeadlessFrames;
  if (options.frames) frames = *options.frames;
  else if (replay) frames = player->lastFrame() + 1 + kFramesAfterReplay;

  const auto wallStart = std::chrono::steady_clock::now();
  for (std::uint64_t f = 0; f < frames; ++f) {
    loop.RunFrame(kHeadlessFrameTime);
    if (!options.record.empty()) {
      recorder.Capture(f, services.pointer.held(), services.pointer.position());
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!options.record.empty()) {
    std::ofstream out(options.record, std::ios::binary | std::ios::trunc);
    out << engine::WriteInputRecording(recorder.recording());
    if (!out) std::fprintf(stderr, "recording %s: cannot write the file\n", options.record.c_str());
  }
  if (options.stats) {
    RunFigures figures{loop.frameIndex(), services.time.time(), wall};
    std::cout << MakeRunStats(figures, options.watch).dump(2) << std::endl;
  }
  services.scenes.Unload();
  return 0;
}

}  // namespace app
