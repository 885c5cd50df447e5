// Rendering of the game's first level with the snake's chain full (the snake circles in the air,
// the danger held off), in a window-sized surface of the SDL offscreen driver with no vsync: the
// game loop uncapped, each frame simulated, drawn and presented, the renderer keeping one frame in
// flight as in play. Then frames drawn offscreen and read back, as screenshots are. Prints one
// JSON object: frames a second, frame times (milliseconds) at the median and the slower end, the
// processor time a frame costs on all threads and on the main one, draw calls, the peak resident
// memory.
//
//   bench_render [--frames N] [--width W] [--height H] [--samples S] [--shadows 0|1]
//                [--read-back N] [--content DIR] [--times FILE] [--gl core|es3]
//                [--save-frames PREFIX] [--count]
//
// --samples sets the renderer's multisampling (by default its own choice for this GL), --shadows 0
// leaves out the sun's shadows (to price each), --read-back the frames read back (default 20);
// --content lays a folder over the game's content (shader variants side by side); --times writes
// each window frame's time, one a line; --gl draws on desktop GL 3.3 core or OpenGL ES 3.0 (the
// program's default otherwise); --save-frames writes each frame read back as PREFIX-NN.png and as
// many of the first window frames as PREFIX-window-NN.png (two builds' pictures compared side by
// side); --count counts the window frames' instructions under
// callgrind (run with --instr-atstart=no, and LP_NUM_THREADS=0 so that the rasteriser works on
// the counted thread).

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "InstructionCount.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/io/SceneFileError.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

using namespace snake;

namespace {
using Clock = std::chrono::steady_clock;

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

// This thread's alone: the game, the renderer and the GL's work before the rasteriser's threads.
double ThreadCpuMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The window's frame as drawn, before it is presented: PREFIX-window-NN.png.
void SaveWindowFrame(const std::string& prefix, int index, const engine::Window& window) {
  engine::Bitmap frame;
  frame.width = window.drawableWidth();
  frame.height = window.drawableHeight();
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
  char name[32];
  std::snprintf(name, sizeof name, "-window-%02d.png", index);
  if (const snake::Result<void> png = engine::WritePng(frame, prefix + name); !png) {
    std::fprintf(stderr, "render: %s\n", png.error().reason.c_str());
  }
}

double PeakResidentMib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  int width = 1080;
  int height = 1920;
  int samples = -1;
  bool shadows = true;
  int readBackFrames = 20;
  std::string content;
  std::string timesFile;
  std::string savePrefix;
  bool count = false;
  engine::GlApi api = engine::GlApi::Auto;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count") {
      count = true;
      continue;
    }
    if (i + 1 >= argc) break;
    const char* value = argv[++i];
    if (arg == "--frames") frames = std::max(1, std::atoi(value));
    else if (arg == "--width") width = std::atoi(value);
    else if (arg == "--height") height = std::atoi(value);
    else if (arg == "--samples") samples = std::atoi(value);
    else if (arg == "--shadows") shadows = std::atoi(value) != 0;
    else if (arg == "--read-back") readBackFrames = std::max(0, std::atoi(value));
    else if (arg == "--content") content = value;
    else if (arg == "--times") timesFile = value;
    else if (arg == "--save-frames") savePrefix = value;
    else if (arg == "--gl") api = std::string(value) == "es3" ? engine::GlApi::Es3 : engine::GlApi::Core;
  }
  engine::WindowSettings window;
  window.offscreen = true;
  window.width = width;
  window.height = height;
  window.vsync = false;
  window.api = api;
  auto opened = engine::Window::Open(window);
  if (!opened) {
    std::fprintf(stderr, "render: %s\n", opened.error().reason.c_str());
    return 1;
  }
  const auto context = std::move(opened).value();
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
    int windowFramesSaved = 0;
    auto drawFrame = [&] {
      run.RunFrame();
      renderer.Render(run.scene());
      if (!savePrefix.empty() && windowFramesSaved < readBackFrames)
        SaveWindowFrame(savePrefix, windowFramesSaved++, *context);
      context->SwapBuffers();
    };
    // The first frames compile the shaders: that is start-up, not steady drawing.
    for (int f = 0; f < 5; ++f) drawFrame();
    glFinish();

    std::vector<double> frameMs;
    int drawCallsMax = 0;
    const double cpuStart = ProcessCpuMilliseconds();
    const double threadStart = ThreadCpuMilliseconds();
    const auto loopStart = Clock::now();
    if (count) harness::count::Begin(true);
    for (int f = 0; f < frames; ++f) {
      const auto start = Clock::now();
      drawFrame();
      frameMs.push_back(Milliseconds(start));
      drawCallsMax = std::max(drawCallsMax, renderer.lastFrameDrawCalls());
    }
    glFinish();
    if (count) harness::count::End("window frames");
    const double loopMs = Milliseconds(loopStart);
    const double cpuPerFrame = (ProcessCpuMilliseconds() - cpuStart) / frames;
    const double threadPerFrame = (ThreadCpuMilliseconds() - threadStart) / frames;

    std::vector<double> readBackMs;
    for (int f = 0; f < readBackFrames; ++f) {
      run.RunFrame();
      const auto start = Clock::now();
      const engine::Bitmap shot = renderer.RenderToBitmap(run.scene());
      readBackMs.push_back(Milliseconds(start));
      if (shot.width != width || shot.height != height) {
        std::fprintf(stderr, "render: the frame came back %dx%d\n", shot.width, shot.height);
        return 1;
      }
      if (!savePrefix.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "-%02d.png", f);
        if (const snake::Result<void> png = engine::WritePng(shot, savePrefix + name); !png) {
          std::fprintf(stderr, "render: %s\n", png.error().reason.c_str());
          return 1;
        }
      }
    }
    if (!timesFile.empty()) {
      std::ofstream times(timesFile);
      for (const double ms : frameMs) times << ms << '\n';
    }
    const engine::RenderStats& stats = renderer.lastFrameStats();
    const game::PlayerController* snake = run.snake();
    nlohmann::json out = {{"width", width},
                          {"height", height},
                          {"drawable", {context->drawableWidth(), context->drawableHeight()}},
                          {"frames", frames},
                          {"samples", renderer.samples()},
                          {"shadows", shadows},
                          {"fps", 1000.0 * frames / std::max(loopMs, 1e-6)},
                          {"frame_ms_median", Percentile(frameMs, 0.5)},
                          {"frame_ms_p90", Percentile(frameMs, 0.9)},
                          {"frame_ms_p99", Percentile(frameMs, 0.99)},
                          {"frame_cpu_ms", cpuPerFrame},
                          {"frame_main_thread_cpu_ms", threadPerFrame},
                          {"draw_calls_max", drawCallsMax},
                          {"mesh_instances", stats.meshInstances},
                          {"ui_graphics", stats.uiGraphics},
                          {"chain", snake ? snake->bodySphereList.Count() : 0},
                          {"body_sphere_max", snake ? snake->bodySphereMax : 0},
                          {"read_back_frame_ms_median", Percentile(readBackMs, 0.5)},
                          {"peak_resident_mib", PeakResidentMib()},
                          {"video_driver", context->videoDriver()},
                          {"gl_version", context->glVersion()},
                          {"gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER))}};
    std::printf("%s\n", out.dump().c_str());
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "render: %s\n", e.what());
    return 2;
  }
  return 0;
}
