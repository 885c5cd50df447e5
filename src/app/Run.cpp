#include "app/Run.h"

#include <chrono>
#include <memory>

#include "app/ScreenshotMode.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "app/WindowMode.h"

namespace snake::app {
namespace {
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// No window, no audio device and no GL context: a fixed frame time, as fast as it goes.
int RunHeadless(Session& session) {
  if (const int status = session.LoadScene()) return status;
  const std::uint64_t frames = session.HeadlessFrames();
  const auto wallStart = std::chrono::steady_clock::now();
  // The stop conditions are read between frames, so a signal lets the current frame complete and
  // Finish still runs.
  for (std::uint64_t f = 0; f < frames && !session.autoplayDone() && !StopSignal(); ++f) {
    session.loop().RunFrame(kHeadlessFrameTime);
    session.AfterFrame();
  }
  return session.Finish(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
}
}  // namespace

int Run(const Options& options, const char* argv0) {
  const StopSignals catching;
  // On the heap: under a browser the window run goes on from the page's frame callbacks after
  // this call has left (see RunWindowed), and the stack it used is then given to them.
  const auto session = std::make_unique<Session>(options);
  if (const int status = session->Prepare(argv0)) return status;
  if (!options.screenshot.empty()) return RunScreenshot(*session, kHeadlessFrameTime);
  if (options.headless) return RunHeadless(*session);
  return RunWindowed(*session);
}

}  // namespace snake::app
