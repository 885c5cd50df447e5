#pragma once
// Counting the instructions of chosen parts of a run under callgrind, which counts the same every
// time where the clock on this machine does not:
//
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no bench_soak --count-levels 1,16 ...
//
// Begin() switches counting on, End(label) off and writes what was counted since Begin() as one
// dump of its own (its description names the label); Pause() and Resume() leave a part out (the
// built-in player's planning), unless Begin was told to count everything. Outside callgrind every
// call does nothing.

namespace snake::harness::count {

bool UnderCallgrind();
void Begin(bool countPausedParts = false);
void Pause();
void Resume();
void End(const char* label);

}  // namespace snake::harness::count
