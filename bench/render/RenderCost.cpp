// Rendering of the game's first level with the snake's chain full (the snake circles in the air,
// the danger held off): draw calls per frame, and the time of a frame drawn into a window-sized
// surface (drawn, swapped and waited for: the software rasteriser works behind the calls, so a
// loop that does not wait measures only how fast it queues work) and of one read back into
// memory. Prints one JSON object; times in milliseconds over the frames drawn.
//
//   bench_render [--frames N] [--width W] [--height H] [--samples S] [--shadows 0|1]
//                [--read-back 0|1] [--content DIR] [--times FILE]
//
// --samples sets the renderer's multisampling (by default its own choice for this GL), --shadows 0
// leaves out the sun's shadows (to price each), --read-back 0 the frame read back;
// --content lays a folder over the game's content (shader variants side by side); --times writes
// each window frame's time, one a line.

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/io/SceneFileError.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

namespace {
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Processor time of the whole process, the rasteriser's threads included: the work a frame costs,
// which other programs on the machine stretch far less than they stretch the wall clock.
double ProcessCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  int width = 1080;
  int height = 1920;
  int samples = -1;
  bool shadows = true;
  bool readBackToo = true;
  std::string content;
  std::string timesFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--frames")
      frames = std::atoi(argv[i + 1]);
    else if (arg == "--width")
      width = std::atoi(argv[i + 1]);
    else if (arg == "--height")
      height = std::atoi(argv[i + 1]);
    else if (arg == "--samples")
      samples = std::atoi(argv[i + 1]);
    else if (arg == "--shadows")
      shadows = std::atoi(argv[i + 1]) != 0;
    else if (arg == "--read-back")
      readBackToo = std::atoi(argv[i + 1]) != 0;
    else if (arg == "--content")
      content = argv[i + 1];
    else if (arg == "--times")
      timesFile = argv[i + 1];
  }
  engine::WindowSettings window;
  window.offscreen = true;
  window.width = width;
  window.height = height;
  window.vsync = false;
  std::string error;
  auto context = engine::Window::Open(window, error);
  if (!context) {
    std::fprintf(stderr, "render: %s\n", error.c_str());
    return 1;
  }
  try {
    harness::GameRunSettings settings;
    settings.screenWidth = width;
    settings.screenHeight = height;
    settings.pilot.circleDegreesPerSecond = 90.0f;
    settings.content = content;
    harness::GameRun run(settings);
    if (game::PlayerController* snake = run.snake()) snake->burstDuration = 1e6f;
    run.RunFrame();
    if (game::GameManager* manager = game::GameManager::ins; manager && manager->finishHole) {
      if (auto* portal = manager->finishHole->object().GetComponent<engine::Collider>()) portal->SetEnabled(false);
    }
    for (int f = 0; f < 600; ++f) run.RunFrame();  // the chain is full by now

    if (engine::SceneObject* sun = run.scene().Find("Sun")) {
      if (auto* light = sun->GetComponent<engine::DirectionalLight>()) light->shadows = shadows;
    }
    engine::Renderer renderer;
    if (samples >= 0) renderer.SetSamples(samples);
    // The first frames compile the shaders; they are start-up, not steady drawing.
    for (int f = 0; f < 3; ++f) {
      renderer.Render(run.scene(), context->drawableWidth(), context->drawableHeight());
      context->SwapBuffers();
      glFinish();
    }
    std::vector<double> toWindow;
    std::vector<double> cpu;
    std::vector<double> readBack;
    std::vector<int> drawCalls;
    for (int f = 0; f < frames; ++f) {
      run.RunFrame();
      auto start = Clock::now();
      const double cpuStart = ProcessCpuMilliseconds();
      renderer.Render(run.scene(), context->drawableWidth(), context->drawableHeight());
      context->SwapBuffers();
      glFinish();
      toWindow.push_back(Milliseconds(start));
      cpu.push_back(ProcessCpuMilliseconds() - cpuStart);
      drawCalls.push_back(renderer.lastFrameDrawCalls());
      if (!readBackToo) continue;
      start = Clock::now();
      const engine::Bitmap shot = renderer.RenderToBitmap(run.scene(), width, height);
      readBack.push_back(Milliseconds(start));
      if (shot.width != width || shot.height != height) {
        std::fprintf(stderr, "render: the frame came back %dx%d\n", shot.width, shot.height);
        return 1;
      }
    }
    if (!timesFile.empty()) {
      std::ofstream times(timesFile);
      for (const double ms : toWindow) times << ms << '\n';
    }
    const engine::RenderStats& stats = renderer.lastFrameStats();
    const game::PlayerController* snake = run.snake();
    nlohmann::json out = {{"width", width},
                          {"height", height},
                          {"drawable", {context->drawableWidth(), context->drawableHeight()}},
                          {"frames", frames},
                          {"draw_calls_max", *std::max_element(drawCalls.begin(), drawCalls.end())},
                          {"draw_calls_median", Median(std::vector<double>(drawCalls.begin(), drawCalls.end()))},
                          {"mesh_instances", stats.meshInstances},
                          {"ui_graphics", stats.uiGraphics},
                          {"chain", snake ? snake->bodySphereList.Count() : 0},
                          {"body_sphere_max", snake ? snake->bodySphereMax : 0},
                          {"samples", renderer.samples()},
                          {"shadows", shadows},
                          {"window_frame_ms_median", Median(toWindow)},
                          {"window_frame_ms_p90", Percentile(toWindow, 0.9)},
                          {"window_frame_ms_min", Percentile(toWindow, 0.0)},
                          {"window_frame_cpu_ms_median", Median(cpu)},
                          {"window_fps_median", 1000.0 / std::max(Median(toWindow), 1e-6)},
                          {"read_back_frame_ms_median", Median(readBack)},
                          {"video_driver", context->videoDriver()},
                          {"gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER))}};
    std::printf("%s\n", out.dump().c_str());
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "render: %s\n", e.what());
    return 2;
  }
  return 0;
}
