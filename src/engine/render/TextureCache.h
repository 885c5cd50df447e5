#pragma once
// GL textures for Bitmaps, uploaded on first use and again when a bitmap's version changes;
// textures of bitmaps nobody holds any more are freed. Needs a current GL context.

#include <cstdint>
#include <map>
#include <memory>

namespace engine {

struct Bitmap;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of the bitmap; the 1x1 white texture for nullptr or an empty bitmap.
  unsigned Get(const std::shared_ptr<Bitmap>& bitmap);
  unsigned white() const { return white_; }
  // Frees the textures of bitmaps that are gone.
  void Collect();
  // Frees every texture but the white one; each is uploaded again when next drawn.
  void Clear();
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::weak_ptr<Bitmap> bitmap;
    unsigned texture = 0;
    std::uint64_t version = 0;
  };
  std::map<const Bitmap*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace engine
