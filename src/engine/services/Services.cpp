#include "engine/services/Services.h"

#include <cstdio>

namespace engine {

Services services;

void Services::Reset(std::uint32_t seed, const std::filesystem::path& dataDir) {
  scenes.Unload();
  time.Reset();
  random.Seed(seed);
  pointer.Reset();
  audio = nullptr;
  haptics = &NullHapticOutput::Instance();
  caches.Clear();
  targetFrameRate = -1;
  store.UseFileCalls(SystemFileCalls());
  store.Close();
  analytics.Close();
  dataFolder.Release();
  const bool taken = !dataDir.empty() && dataFolder.Acquire(dataDir) == DataFolderLock::Outcome::kTaken;
  if (taken) std::fprintf(stderr, "store: %s\n", dataFolder.problem().c_str());
  store.Open(dataDir, taken ? PersistentStore::Access::kReadOnly : PersistentStore::Access::kReadWrite);
  analytics.Open(taken ? std::filesystem::path() : dataDir);
}

}  // namespace engine
