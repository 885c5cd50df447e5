// The window run under the platform's own loop: the desktop's is a plain loop that paces itself;
// a browser calls back once a frame and paces the frames itself, so it only steps.

#include "app/WindowMode.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/Session.h"
#endif

namespace snake::app {

#ifdef __EMSCRIPTEN__
namespace {
// The run the page is playing, for its state query.
// The page's calls reach the program through C functions alone, so the run they ask about is held
// here.
struct PageRun {
  Session* session = nullptr;
  double startMilliseconds = 0.0;
  std::string stateText;  // what the last state query returned, kept until the next
} pageRun;

// The body is JavaScript, for the page: the C++ formatter leaves it alone.
// clang-format off
EM_JS(void, TellPageFinalState, (const char* text), {
  if (Module['onFinalState']) Module['onFinalState'](UTF8ToString(text));
});
// clang-format on

double SecondsSinceStart() {
  return (emscripten_get_now() - pageRun.startMilliseconds) / 1000.0;
}

void StepInBrowser(void* arg) {
  auto* run = static_cast<WindowRun*>(arg);
  if (run->Step()) return;
  emscripten_cancel_main_loop();
  // The page hears the run's last state before the program ends and can be asked no more.
  const std::string last = pageRun.session->StatsText(SecondsSinceStart());
  pageRun.session = nullptr;
  TellPageFinalState(last.c_str());
  const int status = run->Finish();
  delete run;
  emscripten_force_exit(status);
}
}  // namespace

// The page's (and its tests') view of the game: the --stats summary of the run so far, as JSON text
// that stays valid until the next call; "null" before the run starts and once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snake_state_json() {
  pageRun.stateText = pageRun.session ? pageRun.session->StatsText(SecondsSinceStart()) : "null";
  return pageRun.stateText.c_str();
}

int RunWindowed(Session& session, const WindowModeHooks& hooks) {
  pageRun.session = &session;
  pageRun.startMilliseconds = emscripten_get_now();
  // The browser runs the steps after this call has left: its frame, and the stack below it, are
  // handed to the callbacks, so everything the run reads lives on the heap (the session, the run).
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

}  // namespace snake::app
