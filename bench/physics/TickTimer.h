#pragma once
// The timing both physics bench programs use, so their figures compare: a warm-up, then batches
// of ticks long enough for the clock, and the fastest batch (noise on this machine only ever adds
// time). One CSV line per case.

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace snake::probe {

// Nanoseconds per call of tick(), the fastest of `batches` batches of about batchSeconds each.
template <class Tick>
double NanosecondsPerTick(Tick&& tick, double batchSeconds = 0.02, int batches = 5) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  for (int i = 0; i < 200; ++i) tick();
  long calls = 1;
  for (;;) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) tick();
    if (seconds(Clock::now() - start) >= batchSeconds / 4 || calls >= (1L << 24)) break;
    calls *= 2;
  }
  calls *= 4;
  double best = 1e300;
  for (int b = 0; b < batches; ++b) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) tick();
    best = std::min(best, seconds(Clock::now() - start) * 1e9 / static_cast<double>(calls));
  }
  return best;
}

// NanosecondsPerTick of step, or with `ticks` set: 50 steps of warm-up, then exactly that many
// calls of counted (a step that callgrind can tell apart) and no timing (0 is printed).
template <class Step, class Counted>
double TimeTicks(Step&& step, Counted&& counted, long ticks) {
  if (ticks <= 0) return NanosecondsPerTick(step);
  for (int i = 0; i < 50; ++i) step();
  for (long i = 0; i < ticks; ++i) counted();
  return 0.0;
}

inline void PrintCaseHeader() {
  std::printf("program,world,mode,members,ns_per_tick,rays_per_tick\n");
}

inline void PrintCase(const char* program, const char* world, const char* mode, int members, double ns, double rays) {
  std::printf("%s,%s,%s,%d,%.1f,%.2f\n", program, world, mode, members, ns, rays);
  std::fflush(stdout);
}

}  // namespace snake::probe
