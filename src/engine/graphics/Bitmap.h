#pragma once
// An RGBA8 image in CPU memory: sprites, glyph atlases, read-back frames. The renderer uploads it
// as a texture and uploads it again when `version` changes. A glyph atlas is white with its
// coverage in alpha, so it keeps the coverage alone, a byte a pixel, with `pixels` left empty: a
// quarter of the memory, in the GL too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Color.h"
#include "common/Result.h"
#include "engine/io/FileWriting.h"

namespace snake::engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;           // row 0 is the bottom row
  std::vector<std::uint8_t> coverage;  // ...or only the alpha of a white image, the same way round
  std::uint64_t version = 1;

  bool coverageOnly() const { return pixels.empty() && !coverage.empty(); }
  Rgba8 At(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return coverageOnly() ? Rgba8{255, 255, 255, coverage[i]} : pixels[i];
  }
  static std::shared_ptr<Bitmap> Filled(int width, int height, Rgba8 color);
};

// A picture that was not loaded: the file as place, why, and whether it was only the budget.
struct PictureError : snake::Error {
  bool overBudget = false;  // it was not decoded: the pictures held would pass the bound
};

// Loads a PNG from a regular file (not a pipe or a device) of at most kMaxPngFileBytes, whose
// picture is no larger than the bounds and takes at most `maxDecodedBytes` decoded (judged from
// its header, before it is decoded).
constexpr std::size_t kMaxPngFileBytes = 64u << 20;
constexpr int kMaxPngSide = 8192;
constexpr long long kMaxPngPixels = 16ll << 20;
snake::Result<std::shared_ptr<Bitmap>, PictureError> LoadPng(const std::string& file,
                                                             std::uint64_t maxDecodedBytes = UINT64_MAX);
// Writes a PNG, complete or not at all (see WriteOutputFile, which waits on a pipe's reader until
// `stopping` says stop). The reason names the file ("cannot write shot.png (it is a folder)").
snake::Result<void> WritePng(const Bitmap& bitmap, const std::string& file, const StopQuery& stopping = {});

}  // namespace snake::engine
