/*
 * Ends the process when a fuzz check fails and makes the scratch folders that inputs write to; a
 * folder that cannot be made goes through the same check.
 */
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

using namespace snake;

namespace snake::fuzz {

void Check(bool condition, const std::string& message) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
  std::abort();
}

std::filesystem::path MakeScratchFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / (name + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
  Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder for " + name);
  return fs::path(pattern);
}

}  // namespace snake::fuzz
