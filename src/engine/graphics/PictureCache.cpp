#include "engine/graphics/PictureCache.h"

#include <map>

#include "engine/graphics/Bitmap.h"
#include "engine/services/Services.h"

namespace engine {
namespace {
// Owned by the services, so a Reset forgets the pictures with the materials that hold them.
struct PictureLibrary {
  struct Entry {
    std::weak_ptr<Bitmap> picture;
    std::uint64_t bytes = 0;
  };
  std::map<std::string, Entry> byFile;

  // Pictures nobody holds any more count for nothing.
  std::uint64_t Held() {
    std::uint64_t total = 0;
    for (auto it = byFile.begin(); it != byFile.end();) {
      if (it->second.picture.expired()) {
        it = byFile.erase(it);
      } else {
        total += it->second.bytes;
        ++it;
      }
    }
    return total;
  }
};
}  // namespace

PictureLoad LoadPicture(const std::filesystem::path& file) {
  PictureLibrary& library = services.caches.Get<PictureLibrary>();
  const std::string key = file.lexically_normal().string();
  PictureLoad load;
  if (auto it = library.byFile.find(key); it != library.byFile.end()) {
    if ((load.picture = it->second.picture.lock())) return load;
  }
  const std::uint64_t held = library.Held();
  load.picture = LoadPng(file.string(), load.error, kMaxDecodedPictureBytes - held, &load.overBudget);
  if (load.picture) {
    library.byFile[key] = {load.picture, static_cast<std::uint64_t>(load.picture->pixels.size()) * sizeof(Rgba8)};
  }
  return load;
}

std::uint64_t DecodedPictureBytes() {
  return services.caches.Get<PictureLibrary>().Held();
}

}  // namespace engine
