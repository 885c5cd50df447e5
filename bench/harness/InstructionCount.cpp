#include "InstructionCount.h"

#include <valgrind/callgrind.h>

using namespace snake;

namespace snake::harness::count {
namespace {
// Whether counting is on now: callgrind's client requests only toggle, so this keeps the state.
bool on = false;
bool pausing = true;
bool paused = false;
}  // namespace

bool UnderCallgrind() {
  return RUNNING_ON_VALGRIND != 0;
}

void Begin(bool countPausedParts) {
  if (on) return;
  pausing = !countPausedParts;
  // Run with --instr-atstart=no the rest goes at valgrind's plain speed.
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  on = true;
}

void Pause() {
  if (!on || !pausing || paused) return;
  CALLGRIND_TOGGLE_COLLECT;
  paused = true;
}

void Resume() {
  if (!paused) return;
  CALLGRIND_TOGGLE_COLLECT;
  paused = false;
}

void End(const char* label) {
  if (!on) return;
  if (!paused) CALLGRIND_TOGGLE_COLLECT;
  paused = false;
  CALLGRIND_DUMP_STATS_AT(label);
  CALLGRIND_STOP_INSTRUMENTATION;
  on = false;
}

}  // namespace snake::harness::count
