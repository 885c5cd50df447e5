#pragma once
// A private X server (Xvfb) for tests of what a real display does: it picks a free display
// number itself and is killed when the test is done, unless the test killed it first. Servers
// started at the same moment may both claim one number, and the loser's client would then talk
// to the winner: a screen width of this process's own tells the server apart.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace snake::app_test {

class XvfbServer {
 public:
  XvfbServer() : width_(1024 + static_cast<int>(::getpid() % 1000)) {
    const std::string screen = std::to_string(width_) + "x768x24";
    int numberPipe[2];
    if (::pipe(numberPipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Gone with the test, even one that dies, and off the test's output: the test runner waits
      // for every holder of that to finish.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // The server runs as it is, without what a sanitizer run preloads into the tests.
      ::unsetenv("LD_PRELOAD");
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      ::close(numberPipe[0]);
      const std::string fd = std::to_string(numberPipe[1]);
      // -noreset: by default the server starts over each time its last client leaves, and a
      // client that connects meanwhile is refused; the probe that finds the server ready is such
      // a last client, and the game connects right after it.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(numberPipe[1]);
    char text[16] = {};
    const ssize_t got = pid_ > 0 ? ::read(numberPipe[0], text, sizeof text - 1) : -1;
    ::close(numberPipe[0]);
    if (got > 0) display_ = ":" + std::to_string(std::stoi(text));
  }
  ~XvfbServer() { Kill(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Empty when the server could not be started.
  const std::string& display() const { return display_; }
  // The width of its screen, unlike any other test's.
  int width() const { return width_; }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int width_;
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace snake::app_test
