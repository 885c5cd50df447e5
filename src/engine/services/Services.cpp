#include "engine/services/Services.h"

namespace engine {

Services services;

void Services::Reset(std::uint32_t seed, const std::filesystem::path& dataDir) {
  scenes.Unload();
  time.Reset();
  random.Seed(seed);
  pointer.Reset();
  audio = nullptr;
  caches.Clear();
  targetFrameRate = -1;
  store.Open(dataDir);
  analytics.Open(dataDir);
}

}  // namespace engine
