#pragma once
// The pictures of the content (material textures, sprites), decoded once per file and shared by
// everything that names it: forty materials of one picture hold one decoded copy, and one GL
// texture. The pictures held decoded at once are bounded in total; one that would pass the bound
// is not decoded.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/graphics/Bitmap.h"

namespace snake::engine {

// Four pictures at the largest size a PNG may have (16 megapixels).
constexpr std::uint64_t kMaxDecodedPictureBytes = 256u << 20;

// The picture of a content file (a path the content folder resolved), decoded on first use and
// kept while anything holds it.
snake::Result<std::shared_ptr<Bitmap>, PictureError> LoadPicture(const std::filesystem::path& file);
// The bytes of the pictures held decoded now.
std::uint64_t DecodedPictureBytes();

}  // namespace snake::engine
