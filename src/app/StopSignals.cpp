#include "app/StopSignals.h"

#include <signal.h>

namespace snake::app {
namespace {
volatile sig_atomic_t stopSignal = 0;
struct sigaction earlierInterrupt;
struct sigaction earlierTerminate;

void NoteStop(int signal) {
  stopSignal = signal;
}
}  // namespace

StopSignals::StopSignals() {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  // Not restarted: a write waiting on a reader that never reads returns, and looks at the flag
  // (the frame loops look at it between frames).
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &earlierInterrupt);
  sigaction(SIGTERM, &action, &earlierTerminate);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &earlierInterrupt, nullptr);
  sigaction(SIGTERM, &earlierTerminate, nullptr);
}

int StopSignal() {
  return stopSignal;
}

}  // namespace snake::app
