// Rendering of the game's first level with the snake's chain full (the snake circles in the air,
// the danger held off): draw calls per frame, and the time of a 1080x1920 frame drawn offscreen,
// both into a window-sized surface (draw and swap) and read back into memory. Prints one JSON
// object; times in milliseconds, medians over the frames drawn.
//
//   bench_render [--frames N] [--width W] [--height H]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"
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

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  int width = 1080;
  int height = 1920;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--frames")
      frames = std::atoi(argv[i + 1]);
    else if (arg == "--width")
      width = std::atoi(argv[i + 1]);
    else if (arg == "--height")
      height = std::atoi(argv[i + 1]);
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
    harness::GameRun run(settings);
    if (game::PlayerController* snake = run.snake()) snake->burstDuration = 1e6f;
    run.RunFrame();
    if (game::GameManager* manager = game::GameManager::ins; manager && manager->finishHole) {
      if (auto* portal = manager->finishHole->object().GetComponent<engine::Collider>()) portal->SetEnabled(false);
    }
    for (int f = 0; f < 600; ++f) run.RunFrame();  // the chain is full by now

    engine::Renderer renderer;
    std::vector<double> toWindow;
    std::vector<double> readBack;
    std::vector<int> drawCalls;
    for (int f = 0; f < frames; ++f) {
      run.RunFrame();
      auto start = Clock::now();
      renderer.Render(run.scene(), context->drawableWidth(), context->drawableHeight());
      context->SwapBuffers();
      toWindow.push_back(Milliseconds(start));
      drawCalls.push_back(renderer.lastFrameDrawCalls());
      start = Clock::now();
      const engine::Bitmap shot = renderer.RenderToBitmap(run.scene(), width, height);
      readBack.push_back(Milliseconds(start));
      if (shot.width != width || shot.height != height) {
        std::fprintf(stderr, "render: the frame came back %dx%d\n", shot.width, shot.height);
        return 1;
      }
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
                          {"window_frame_ms_median", Median(toWindow)},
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
