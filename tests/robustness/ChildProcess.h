#pragma once
// Runs part of a test in a forked child, for conditions a test must not impose on itself: fewer
// privileges, a file size limit, a mount of its own, a second run of the game beside a first.
// What the child observed comes back as text. A child never outlives its test: it dies with the
// test process, and one still running when its handle goes is killed.

#include <sys/types.h>

#include <functional>
#include <string>

namespace snake::robustness {

struct ChildResult {
  int exitCode = -1;   // the body's status; -1 when the child died of a signal
  std::string output;  // what the body returned
};

// A child running body. Fork only from a test without threads of its own: a child gets a copy of
// every lock another thread held, and would wait on it for ever.
class Child {
 public:
  // With unprivileged set, a child running as root first becomes the unprivileged user "nobody",
  // so permissions apply to it.
  explicit Child(const std::function<std::string()>& body, bool unprivileged = false);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running();
  // Waits for the child and collects what it returned.
  ChildResult Wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // the read end of the pipe the child answers through
  bool done_ = false;
  int status_ = 0;
};

// Runs body in a child process and waits for it.
ChildResult RunInChild(const std::function<std::string()>& body, bool unprivileged = false);

}  // namespace snake::robustness
