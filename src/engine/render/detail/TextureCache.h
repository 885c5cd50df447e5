#pragma once
// GL textures for Bitmaps, uploaded on first use and again when a bitmap's version changes;
// textures of bitmaps nobody holds any more are freed. Needs a current GL context.
//
// A coverage-only bitmap (a glyph atlas) becomes a one-channel texture. Not every GL can make
// that read as white with the coverage in alpha (WebGL 2 has no texture swizzle), so the shaders
// do it themselves: a program that samples _MainTex declares `uniform bool _MainTexIsCoverage`
// and, where it is set, takes (1, 1, 1, red) for the texel.

#include <cstdint>
#include <map>
#include <memory>

namespace snake::engine {

struct Bitmap;
class Shader;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Binds the bitmap's texture as the program's _MainTex (unit 0) and tells it how to read it:
  // the 1x1 white texture for nullptr or an empty bitmap.
  void BindMainTexture(const Shader& shader, const std::shared_ptr<Bitmap>& bitmap);
  unsigned white() const { return white_; }
  // Frees the textures of bitmaps that are gone.
  void Collect();
  // Frees every texture but the white one; each is uploaded again when next drawn.
  void Clear();
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Texture {
    unsigned name;
    bool coverageOnly;
  };
  // The bitmap's texture, uploaded if it is new or changed.
  Texture Find(const std::shared_ptr<Bitmap>& bitmap);

  struct Entry {
    std::weak_ptr<Bitmap> bitmap;
    unsigned texture = 0;
    std::uint64_t version = 0;
  };
  std::map<const Bitmap*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace snake::engine
