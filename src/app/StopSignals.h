#pragma once
// SIGINT and SIGTERM end a run as its own end does: every mode's frame loop stops after the frame
// under way and the run's outputs (--record, --stats) are written. Without this, a headless run
// would die on the spot with nothing written, and the offscreen video driver would take the
// signals for a window's quit that no screenshot run ever reads.

namespace snake::app {

// Catches the two signals for as long as it lives (before any window is opened, so the video
// layer keeps its hands off them), then puts the earlier handlers back.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// 0, or the signal that asked the run to stop.
int StopSignal();
// Whether one did: what a write waiting on a slow reader asks.
inline bool StopRequested() {
  return StopSignal() != 0;
}
// The exit status of a run a signal stopped: 128 + its number, as shells report it.
inline int StopStatus(int signal) {
  return 128 + signal;
}

}  // namespace snake::app
