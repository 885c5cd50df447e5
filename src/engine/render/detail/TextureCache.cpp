/*
 * Keeps one GL texture per bitmap address. BindMainTexture goes through Find, which uploads only
 * when the bitmap's version differs from the one last sent. Entries hold weak references, so the
 * cache does not keep a bitmap alive, and Collect sweeps out the expired ones. A missing, empty or
 * half-made bitmap gets the white texture made in the constructor.
 */
#include "engine/render/detail/TextureCache.h"

#include "engine/graphics/Bitmap.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/Shader.h"

namespace snake::engine {
namespace {
void Upload(unsigned texture, int width, int height, const void* pixels, bool coverageOnly) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed: at GL's default alignment of 4, a coverage row 5 pixels wide would be
  // read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The shaders read a coverage texture as white with the coverage in alpha (see the header).
  if (coverageOnly) glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  SetLinearClampSampling();
}
}  // namespace

TextureCache::TextureCache() {
  glGenTextures(1, &white_);
  const unsigned char white[4] = {255, 255, 255, 255};
  Upload(white_, 1, 1, white, false);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

void TextureCache::BindMainTexture(const Shader& shader, const std::shared_ptr<Bitmap>& bitmap) {
  // Looked up before the unit is chosen, since an upload binds its texture to whichever unit is
  // active.
  const Texture texture = Find(bitmap);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  shader.Set("_MainTex", 0);
  shader.Set("_MainTexIsCoverage", texture.coverageOnly ? 1 : 0);
}

TextureCache::Texture TextureCache::Find(const std::shared_ptr<Bitmap>& bitmap) {
  const Texture white{white_, false};
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return white;
  // Widened before multiplying: 65536 by 65536 would overflow an int.
  const auto expected = static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height);
  const bool coverageOnly = bitmap->coverageOnly();
  // A half-made bitmap must never be read past its end.
  if ((coverageOnly ? bitmap->coverage.size() : bitmap->pixels.size()) < expected) return white;
  Entry& entry = entries_[bitmap.get()];
  // The same address may now hold a different bitmap: the old one is gone.
  if (entry.texture && entry.bitmap.lock() != bitmap) entry.version = 0;
  // A reused address keeps its GL name; only the contents are replaced.
  if (!entry.texture) glGenTextures(1, &entry.texture);
  if (entry.version != bitmap->version) {
    const void* data = coverageOnly ? static_cast<const void*>(bitmap->coverage.data()) : bitmap->pixels.data();
    Upload(entry.texture, bitmap->width, bitmap->height, data, coverageOnly);
    entry.version = bitmap->version;
    entry.bitmap = bitmap;
  }
  return {entry.texture, coverageOnly};
}

void TextureCache::Clear() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  entries_.clear();
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.bitmap.expired()) {
      glDeleteTextures(1, &it->second.texture);
      // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace snake::engine
