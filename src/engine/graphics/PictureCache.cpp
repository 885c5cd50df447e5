#include "engine/graphics/PictureCache.h"

#include <map>

#include "engine/graphics/Bitmap.h"
#include "engine/services/Services.h"

namespace snake::engine {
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

snake::Result<std::shared_ptr<Bitmap>, PictureError> LoadPicture(const std::filesystem::path& file) {
  PictureLibrary& library = services.caches.Get<PictureLibrary>();
  const std::string key = file.lexically_normal().string();
  if (auto it = library.byFile.find(key); it != library.byFile.end()) {
    if (std::shared_ptr<Bitmap> held = it->second.picture.lock()) return held;
  }
  auto load = LoadPng(file.string(), kMaxDecodedPictureBytes - library.Held());
  if (load) library.byFile[key] = {*load, static_cast<std::uint64_t>((*load)->pixels.size()) * sizeof(Rgba8)};
  return load;
}

std::uint64_t DecodedPictureBytes() {
  return services.caches.Get<PictureLibrary>().Held();
}

}  // namespace snake::engine
