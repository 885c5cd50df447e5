/*
 * Defines the shared instance and its restart, which unloads the scene before touching the
 * services its components may use.
 */
#include "engine/services/Services.h"

#include <cstdio>

namespace snake::engine {

Services services;

void Services::Reset(std::uint32_t seed, const std::filesystem::path& dataDir) {
  scenes.Unload();
  time.Reset();
  random.Seed(seed);
  pointer.Reset();
  audio = nullptr;
  haptics = &NullHapticOutput::Instance();
  caches.Clear();
  faults.Clear();
  targetFrameRate = -1;
  store.UseFileCalls(SystemFileCalls());
  // Store and analytics close before the folder lock changes, as they use the folder only under
  // it.
  store.Close();
  analytics.Close();
  dataFolder.GoWithout("");
  const DataFolderLock::Outcome outcome =
      dataDir.empty() ? DataFolderLock::Outcome::kHeld : dataFolder.Acquire(dataDir);
  // Said here once for the whole folder, not again by each file that then cannot be saved.
  if (!dataFolder.problem().empty()) std::fprintf(stderr, "store: %s\n", dataFolder.problem().c_str());
  const bool saves = outcome == DataFolderLock::Outcome::kHeld || outcome == DataFolderLock::Outcome::kUnguarded;
  store.Open(dataDir, saves ? PersistentStore::Access::kReadWrite : PersistentStore::Access::kReadOnly);
  // An empty path keeps analytics off a folder it may not write; the store still opens it
  // read-only.
  analytics.Open(saves ? dataDir : std::filesystem::path());
}

}  // namespace snake::engine
