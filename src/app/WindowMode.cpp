// The window run under the platform's own loop: the desktop's is a plain loop that paces itself;
// a browser calls back once a frame and paces the frames itself, so it only steps.

#include "app/WindowMode.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

#ifdef __EMSCRIPTEN__
namespace {
void StepInBrowser(void* arg) {
  auto* run = static_cast<WindowRun*>(arg);
  if (run->Step()) return;
  emscripten_cancel_main_loop();
  const int status = run->Finish();
  delete run;
  emscripten_force_exit(status);
}
}  // namespace

int RunWindowed(Session& session, const WindowModeHooks& hooks) {
  // The caller's frame stays as it is (nothing on it is taken apart) while the browser runs the steps.
  emscripten_set_main_loop_arg(StepInBrowser, WindowRun::Start(session, hooks).release(), 0, 1);
  return 0;  // not reached: the last step ends the program with the run's status
}
#else
int RunWindowed(Session& session, const WindowModeHooks& hooks) {
  const auto run = WindowRun::Start(session, hooks);
  while (run->Step()) run->WaitForNextStep();
  return run->Finish();
}
#endif

}  // namespace app
