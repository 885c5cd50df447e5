#include "app/StopSignals.h"

#include <signal.h>

namespace app {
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
  // A read or write under way finishes; the loop looks at the flag between frames.
  action.sa_flags = SA_RESTART;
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

}  // namespace app
