// The data folder's lock in a browser. There the folder lives on the site's IndexedDB, which every
// tab of the site shares, while each tab has a file system of its own, so the file system's flock
// always succeeds and two tabs would write their progress over each other's. The page therefore
// takes the site's own lock (navigator.locks) before the game starts and says whether it got it
// (Module.ownsSaves); this flock, which the linker takes before the C library's, answers with that.
// The data folder's lock then behaves as on a desktop: a second tab is a second run, which plays on
// without saving progress or analytics.

#include <emscripten.h>
#include <sys/file.h>

#include <cerrno>

namespace {
// Outside a page (node runs the program for measurements) nothing else shares the folder.
// The body is JavaScript, for the page: the C++ formatter leaves it alone.
// clang-format off
EM_JS(int, PageOwnsSaves, (), { return Module['ownsSaves'] === false ? 0 : 1; });
// clang-format on
}  // namespace

extern "C" int flock(int fd, int operation) {
  (void)fd;
  if ((operation & LOCK_UN) != 0 || PageOwnsSaves() != 0) return 0;
  errno = EWOULDBLOCK;
  return -1;
}
