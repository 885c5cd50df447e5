/*
 * Runs a function in a forked copy of the test process and brings back its string over a pipe,
 * together with an exit code. The child writes its answer and ends without ever returning to the
 * caller. The parent keeps the read end, can poll whether the child still runs, and waits to
 * collect both results. Destroying the object first kills and reaps a child that has not been
 * reaped.
 */
#include "ChildProcess.h"

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

using namespace snake;

namespace snake::robustness {
namespace {
constexpr uid_t kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void RunBody(const std::function<std::string()>& body, bool unprivileged, int answer) {
  int status = 0;
  std::string output;
  // The user id goes last: once root is given up, the process may no longer change its groups.
  if (unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    output = "cannot drop root privileges";
    status = 3;
  } else {
    try {
      output = body();
    } catch (const std::exception& e) {
      output = std::string("the child raised: ") + e.what();
      status = 2;
    }
  }
  WriteAll(answer, output);
  ::close(answer);
  // _exit does not flush stdio, so it is done by hand; it also skips the exit handlers inherited
  // from the test.
  std::fflush(nullptr);
  ::_exit(status);
}
}  // namespace

Child::Child(const std::function<std::string()>& body, bool unprivileged) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // Text still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid_ == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);  // the test died before the line above
    RunBody(body, unprivileged, fds[1]);
  }
  ::close(fds[1]);
  output_ = fds[0];
}

Child::~Child() {
  if (pid_ > 0 && !done_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  if (output_ >= 0) ::close(output_);
}

bool Child::running() {
  if (pid_ <= 0 || done_) return false;
  const pid_t ended = ::waitpid(pid_, &status_, WNOHANG);
  if (ended == pid_) done_ = true;
  return !done_;
}

ChildResult Child::Wait() {
  ChildResult result;
  if (pid_ <= 0) return result;
  char buffer[4096];
  // The pipe is read to its end before the child is reaped: a child with more output than the pipe
  // holds would block in write and never exit.
  for (;;) {
    const ssize_t n = output_ >= 0 ? ::read(output_, buffer, sizeof buffer) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  while (!done_) {
    if (::waitpid(pid_, &status_, 0) == pid_ || errno != EINTR) done_ = true;
  }
  // A child ended by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  return result;
}

ChildResult RunInChild(const std::function<std::string()>& body, bool unprivileged) {
  return Child(body, unprivileged).Wait();
}

}  // namespace snake::robustness
