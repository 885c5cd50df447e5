/*
 * Forks, and the child points its standard output and errors at files, takes on the limit,
 * environment and working folder asked for, then becomes the program through execv. The parent
 * meanwhile calls the caller's whileRunning hook, then polls until the child ends or its time is
 * up, and reads the captured files back. Those files sit in a temporary folder that lives as long
 * as the call, so they are read before it returns.
 */
#include "ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace snake::app_test {
namespace {
using testing_support::ReadWholeFile;

void Redirect(const std::string& path, int fd) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The descriptor dup2 makes has no close-on-exec flag, so it stays open in the program while the
  // one opened here closes.
  if (file < 0 || ::dup2(file, fd) < 0) ::_exit(126);
}
}  // namespace

ProgramResult RunProgramProcess(const std::vector<std::string>& args, const ProgramOptions& options) {
  const testing_support::TempDir captured;
  const std::string outPath = options.stdoutPath.empty() ? (captured.path() / "out").string() : options.stdoutPath;
  const std::string errPath = (captured.path() / "errors").string();
  std::vector<std::string> argv = {SNAKE_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call would never trigger the death signal, so the child
    // checks that its parent is still the same.
    if (::getppid() != parent) ::_exit(126);
    Redirect(outPath, STDOUT_FILENO);
    Redirect(errPath, STDERR_FILENO);
    // The limit holds for the captured error file too, so a message past it is cut.
    if (options.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the program
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string& variable : options.env) {
      if (variable.find('=') == std::string::npos) ::unsetenv(variable.c_str());
      else ::putenv(const_cast<char*>(variable.c_str()));
    }
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) ::_exit(125);
    std::vector<char*> raw;
    for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  // The hook runs to its end before the time limit starts counting.
  if (options.whileRunning) options.whileRunning(child);
  ProgramResult result;
  const auto giveUp = std::chrono::steady_clock::now() + options.timeLimit;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > giveUp) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child killed for time gives -1, even if it exited by itself just before the kill.
  result.status = WIFEXITED(status) && !result.timedOut ? WEXITSTATUS(status) : -1;
  if (options.stdoutPath.empty()) result.out = ReadWholeFile(outPath);
  result.errors = ReadWholeFile(errPath);
  return result;
}

}  // namespace snake::app_test
