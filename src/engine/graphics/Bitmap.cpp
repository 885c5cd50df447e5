/*
 * Creates bitmaps in memory and moves them to and from PNG files with the stb libraries. Loading
 * goes from cheap to costly: read the bounded file, look at the header, check the side, pixel and
 * memory bounds, and only then decode and copy into a Bitmap. Writing encodes into a string first
 * and hands the finished bytes to WriteOutputFile. Both directions flip the rows, because a Bitmap
 * starts at the bottom row and a PNG at the top.
 */
#include "engine/graphics/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/io/DataFile.h"
#include "engine/io/FileWriting.h"

namespace snake::engine {

std::shared_ptr<Bitmap> Bitmap::Filled(int width, int height, Rgba8 color) {
  auto b = std::make_shared<Bitmap>();
  b->width = width;
  b->height = height;
  // The sides are widened before they are multiplied, so the product is not computed in int.
  b->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
  return b;
}

namespace {
// Only the refusal over maxDecodedBytes sets overBudget, which lets a caller tell a picture that
// did not fit from one that is bad in itself.
PictureError Unloaded(const std::string& file, std::string reason, bool overBudget = false) {
  PictureError error;
  error.place = file;
  error.reason = std::move(reason);
  error.overBudget = overBudget;
  return error;
}
}  // namespace

snake::Result<std::shared_ptr<Bitmap>, PictureError> LoadPng(const std::string& file, std::uint64_t maxDecodedBytes) {
  const auto read = ReadBoundedFile(file, kMaxPngFileBytes);
  if (!read) return Unloaded(file, read.error().reason);
  const std::string& bytes = *read;
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
  // The cast cannot overflow: kMaxPngFileBytes is 64 MiB, far below the largest int.
  const int length = static_cast<int>(bytes.size());
  int w = 0;
  int h = 0;
  int channels = 0;
  // The header is looked at first: a small file can claim a picture of gigabytes.
  if (stbi_info_from_memory(encoded, length, &w, &h, &channels) &&
      (w > kMaxPngSide || h > kMaxPngSide || static_cast<long long>(w) * h > kMaxPngPixels)) {
    return Unloaded(file, "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                              std::to_string(kMaxPngSide) + " a side or " + std::to_string(kMaxPngPixels >> 20) +
                              " megapixels");
  }
  // Four bytes a pixel whatever the file stores: 1024x1024 takes 4 MiB, so it is refused when 3
  // MiB are left. A header that cannot be read skips the bounds above, and the decoder then gives
  // the reason.
  const std::uint64_t decoded = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * sizeof(Rgba8);
  if (decoded > maxDecodedBytes) {
    return Unloaded(file,
                    "the image is " + std::to_string(w) + "x" + std::to_string(h) + ", " +
                        std::to_string(decoded >> 20) + " MiB decoded, more than the " +
                        std::to_string(maxDecodedBytes >> 20) + " MiB left for pictures",
                    true);
  }
  stbi_set_flip_vertically_on_load(1);  // our row 0 is the bottom row, as GL's
  // The final 4 makes stb deliver RGBA for grey or RGB files too, which the memcpy into Rgba8
  // relies on; `channels` still reports the file's own count.
  unsigned char* data = stbi_load_from_memory(encoded, length, &w, &h, &channels, 4);
  if (!data) return Unloaded(file, stbi_failure_reason() ? stbi_failure_reason() : "cannot read the image");
  // What the header said is what was decoded, or the budget was judged on the wrong size.
  if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * sizeof(Rgba8) > decoded) {
    stbi_image_free(data);
    return Unloaded(file, "the image is larger than its header says");
  }
  auto b = std::make_shared<Bitmap>();
  b->width = w;
  b->height = h;
  b->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::memcpy(b->pixels.data(), data, b->pixels.size() * sizeof(Rgba8));
  stbi_image_free(data);
  return b;
}

snake::Result<void> WritePng(const Bitmap& bitmap, const std::string& file, const StopQuery& stopping) {
  // Encoded whole in memory first, then written as one file that is there complete or not at all.
  std::string bytes;
  stbi_flip_vertically_on_write(1);
  std::vector<Rgba8> expanded;
  // The encoder is given RGBA, so a coverage-only atlas is expanded to white pixels with the
  // coverage as alpha.
  if (bitmap.coverageOnly()) {
    expanded.reserve(bitmap.coverage.size());
    for (const std::uint8_t a : bitmap.coverage) expanded.push_back({255, 255, 255, a});
  }
  const Rgba8* rows = bitmap.coverageOnly() ? expanded.data() : bitmap.pixels.data();
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // Appending keeps the result right even if the encoder delivers its output in several
        // pieces.
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &bytes, bitmap.width, bitmap.height, 4, rows, bitmap.width * static_cast<int>(sizeof(Rgba8)));
  if (!encoded) return snake::Error::At(file, "cannot encode " + file);
  const snake::Result<void> written = WriteOutputFile(file, bytes, stopping);
  if (!written) return snake::Error::At(file, "cannot write " + file + " (" + written.error().reason + ")");
  return {};
}

}  // namespace snake::engine
