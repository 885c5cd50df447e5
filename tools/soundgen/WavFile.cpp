/*
 * Converts between 16-bit samples and the bytes of a WAV file. Encode writes a fixed header and
 * then the samples. Decode walks the chunks in file order, checks each size before reading the
 * body, and returns at the first "data" chunk, which has to follow a "fmt " chunk. Both go through
 * the same little-endian helpers, and the reading ones leave bounds checks to Decode.
 */
#include "WavFile.h"

#include <cstring>
#include <limits>

using namespace snake;

namespace snake::soundgen {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kBitsPerSample = 16;

// Low byte first; bits above the lowest 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first: 44100 (0xAC44) becomes the bytes 44 AC 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// The tag must have at least four characters; its terminating zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// The caller must already know that at + 1 lies inside the bytes; GetU32 and TagIs likewise need
// four bytes from at.
std::uint32_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return GetU16(bytes, at) | (GetU16(bytes, at + 2) << 16);
}

bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

snake::Error Fail(std::size_t at, std::string reason) {
  return snake::Error::At("byte " + std::to_string(at), std::move(reason));
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(std::span<const std::int16_t> samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the first 8 bytes, so it is the 44-byte header less 8, plus the data.
  // Two samples give 4 data bytes, a size of 40 and a file of 48 bytes.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, 1);  // mono
  PutU32(out, rate);
  PutU32(out, rate * 2);  // byte rate
  PutU16(out, 2);         // block align
  PutU16(out, kBitsPerSample);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // The cast keeps the two's complement bits, so -1 is written as FF FF. Two bytes per sample keep
  // the chunk even, and no padding is needed.
  for (std::int16_t sample : samples) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

snake::Result<WavFile> WavFile::Decode(std::span<const std::uint8_t> bytes) {
  // Covers the three reads below and keeps size() - 8 from wrapping.
  if (bytes.size() < 12) return Fail(0, "too short for a RIFF header");
  if (!TagIs(bytes, 0, "RIFF")) return Fail(0, "not a RIFF file");
  if (!TagIs(bytes, 8, "WAVE")) return Fail(8, "RIFF form is not WAVE");
  // The match must be exact, so both a cut-off file and one with bytes appended are refused.
  if (GetU32(bytes, 4) != bytes.size() - 8) {
    return Fail(4, "RIFF size " + std::to_string(GetU32(bytes, 4)) + " does not match the file's " +
                       std::to_string(bytes.size() - 8) + " bytes after it");
  }

  WavFile wav;
  bool haveFormat = false;
  std::size_t at = 12;
  // Goes on while a whole 8-byte chunk header remains. A skipped chunk of 5 bytes moves at by 14:
  // header, body and one padding byte.
  while (at + 8 <= bytes.size()) {
    const std::size_t chunkSize = GetU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Compared by subtraction, which cannot wrap because the loop condition keeps body within the
    // file.
    if (chunkSize > bytes.size() - body) {
      return Fail(at + 4, "chunk size " + std::to_string(chunkSize) + " runs past the end of the file");
    }
    if (TagIs(bytes, at, "fmt ")) {
      // Exactly 16 bytes also means that the field reads below, up to body + 15, stay inside the
      // chunk.
      if (chunkSize != 16) return Fail(at + 4, "\"fmt \" chunk is " + std::to_string(chunkSize) + " bytes, not 16");
      if (GetU16(bytes, body) != kFormatPcm) return Fail(body, "format is not integer PCM");
      if (GetU16(bytes, body + 2) != 1) return Fail(body + 2, "not mono");
      const std::uint32_t rate = GetU32(bytes, body + 4);
      // The rate has to fit the int it is stored in, which also keeps rate * 2 below within 32
      // bits.
      if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return Fail(body + 4, "sample rate " + std::to_string(rate) + " is out of range");
      }
      if (GetU16(bytes, body + 14) != kBitsPerSample) return Fail(body + 14, "not 16 bits per sample");
      if (GetU16(bytes, body + 12) != 2) return Fail(body + 12, "block align is not 2");
      if (GetU32(bytes, body + 8) != rate * 2) return Fail(body + 8, "byte rate does not match the sample rate");
      wav.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (TagIs(bytes, at, "data")) {
      if (!haveFormat) return Fail(at, "\"data\" chunk comes before the \"fmt \" chunk");
      // An odd size would leave half a sample. A size of 0 is accepted and gives an empty sample
      // list.
      if (chunkSize % 2 != 0) return Fail(at + 4, "data size is odd for 16-bit samples");
      wav.samples.resize(chunkSize / 2);
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(GetU16(bytes, body + 2 * i)));
      }
      return wav;
    }
    // Chunks are padded to an even length.
    at = body + chunkSize + (chunkSize % 2);
  }
  return Fail(at, haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

}  // namespace snake::soundgen
