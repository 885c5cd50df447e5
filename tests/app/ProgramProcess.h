#pragma once
// Runs the real snake-ascent program as a child process, for what only a process shows: its exit
// status, a signal sent to it, its standard output going to a full device, a limit on the size of
// the files it may write. The child never outlives the call: past the time limit it is killed.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace snake::app_test {

struct ProgramOptions {
  std::string stdoutPath;        // empty: kept and returned
  long fileSizeLimit = -1;       // bytes the program may write to one file; -1: no limit
  std::vector<std::string> env;  // "NAME=value" added to the environment; "NAME" removes it
  std::string workingFolder;     // empty: the test's own
  // Runs in the test while the program runs, with its process id (send it a signal, say).
  std::function<void(pid_t)> whileRunning;
  std::chrono::seconds timeLimit{60};
};

struct ProgramResult {
  int status = -1;  // exit status; -1 when a signal ended it or it was killed for time
  bool timedOut = false;
  std::string out;     // standard output, unless it went to stdoutPath
  std::string errors;  // standard error
};

// `args` without the program name.
ProgramResult RunProgramProcess(const std::vector<std::string>& args, const ProgramOptions& options = {});

}  // namespace snake::app_test
