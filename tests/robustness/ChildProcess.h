#pragma once
// Runs part of a test in a forked child, for conditions a test must not impose on itself: fewer
// privileges, a file size limit, a mount of its own. What the child observed comes back as text.

#include <functional>
#include <string>

namespace robustness {

struct ChildResult {
  int exitCode = -1;   // the body's status; -1 when the child died of a signal
  std::string output;  // what the body returned
};

// Runs body in a child process and waits for it. With unprivileged set, a child running as root
// first becomes the unprivileged user "nobody", so permissions apply to it.
ChildResult RunInChild(const std::function<std::string()>& body, bool unprivileged = false);

}  // namespace robustness
