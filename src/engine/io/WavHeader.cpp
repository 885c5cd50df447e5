/*
 * Reads a WAV header chunk by chunk and bounds the memory its decoded sound would take.
 * ReadWavHeader lets ReadHeaderInto walk the chunks, and ReadFormat checks the format chunk when
 * the walk meets it. A whole clip is read up to its samples chunk, a streamed head only up to its
 * format. CheckDecodedClipSize then works from the resulting WavFormat, whose frame count is
 * meaningful only for a whole clip.
 */
#include "engine/io/WavHeader.h"

#include <cstring>

namespace snake::engine {
namespace {
// Reads four little-endian bytes: 44 AC 00 00 gives 44100. Callers make sure that at + 4 lies
// within the view. Each byte is widened first, so shifting the top one by 24 cannot overflow a
// signed int.
std::uint32_t U32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

snake::Result<void> ReadFormat(std::string_view chunk, WavFormat& format) {
  // The fields read below end at byte 15, so 16 bytes cover them all.
  if (chunk.size() < 16)
    return snake::Error::Because("its format chunk is " + std::to_string(chunk.size()) + " bytes, less than 16");
  std::uint16_t tag = U16(chunk, 0);
  // The extensible header names the real format in the first two bytes of its subformat.
  if (tag == kExtensible) {
    // The tag at offset 24 takes bytes 24 and 25, hence at least 26.
    if (chunk.size() < 26) return snake::Error::Because("its extensible format chunk is too short");
    tag = U16(chunk, 24);
  }
  if (tag != kPcm && tag != kFloat) {
    return snake::Error::Because("its samples are of format " + std::to_string(tag) +
                                 "; only PCM and float samples are played");
  }
  format.channels = U16(chunk, 2);
  const std::uint32_t rate = U32(chunk, 4);
  const std::uint16_t blockAlign = U16(chunk, 12);
  format.bitsPerSample = U16(chunk, 14);
  format.floatSamples = tag == kFloat;
  if (format.channels < 1 || format.channels > kMaxWavChannels) {
    return snake::Error::Because("it has " + std::to_string(format.channels) + " channels; 1 to " +
                                 std::to_string(kMaxWavChannels) + " are played");
  }
  // Compared while still unsigned, so a huge rate is refused here and cannot turn negative in the
  // cast to int below.
  if (rate < static_cast<std::uint32_t>(kMinWavRate) || rate > static_cast<std::uint32_t>(kMaxWavRate)) {
    return snake::Error::Because("a rate of " + std::to_string(rate) + " Hz, outside " + std::to_string(kMinWavRate) +
                                 " to " + std::to_string(kMaxWavRate) + " Hz");
  }
  format.rate = static_cast<int>(rate);
  const int bits = format.bitsPerSample;
  const bool bitsOk =
      format.floatSamples ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk)
    return snake::Error::Because(std::to_string(bits) + "-bit " + (format.floatSamples ? "float" : "PCM") +
                                 " samples are not played");
  // For 16-bit stereo this must be 2 * 16 / 8 = 4. With the checks above the product is at least
  // 1, so ReadHeaderInto can divide by it.
  if (blockAlign != format.channels * bits / 8) {
    return snake::Error::Because("its frames are " + std::to_string(blockAlign) + " bytes, not " +
                                 std::to_string(format.channels * bits / 8));
  }
  return {};
}

// Fills in format from a header that can be trusted, or says why it cannot be.
snake::Result<void> ReadHeaderInto(std::string_view bytes, bool whole, WavFormat& format) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return snake::Error::Because("not a WAV file");
  bool haveFormat = false;
  std::size_t at = 12;
  // The position never exceeds the size here, so the subtraction cannot wrap; 8 bytes are a
  // chunk's id and size.
  while (bytes.size() - at >= 8) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    // What is really there of the chunk, which may be less than it claims.
    const std::uint64_t held = std::min<std::uint64_t>(size, bytes.size() - body);
    if (id == "fmt ") {
      if (held < size) return snake::Error::Because("its format chunk runs past the end of the file");
      // The mixer takes the first; one more is a file that means two things.
      if (haveFormat) return snake::Error::Because("it has two format chunks");
      if (snake::Result<void> read = ReadFormat(bytes.substr(body, size), format); !read) return read;
      haveFormat = true;
      // A streamed head stops here, so its frames stay 0.
      if (!whole) return {};
    } else if (id == "data") {
      if (!haveFormat) return snake::Error::Because("its samples come before their format");
      // The mixer sets aside room for what the chunk claims before it reads a byte of it.
      if (whole && held < size) {
        return snake::Error::Because("its samples chunk claims " + std::to_string(size) +
                                     " bytes, and the file holds " + std::to_string(held));
      }
      // Bytes short of a full frame are dropped: 10 bytes at 4 a frame give 2 frames.
      format.frames = held / static_cast<std::uint64_t>(format.channels * format.bitsPerSample / 8);
      return {};
    }
    // The next chunk would start beyond the bytes at hand, so the walk ends.
    if (held < size) break;
    // A chunk of 5 bytes whose body starts at 20 puts the next one at 26.
    at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to an even length
    // The padding byte may be absent at the end of the bytes, leaving the position one past them;
    // the loop's subtraction would then wrap.
    if (at > bytes.size()) break;
  }
  if (!haveFormat)
    return snake::Error::Because(whole ? "it has no format chunk"
                                       : "it has no format chunk in its first " + std::to_string(bytes.size()) +
                                             " bytes");
  return snake::Error::Because("it has no samples");
}
}  // namespace

snake::Result<WavFormat> ReadWavHeader(std::string_view bytes, bool whole) {
  WavFormat format;
  if (snake::Result<void> read = ReadHeaderInto(bytes, whole, format); !read) return read.error();
  return format;
}

snake::Result<void> CheckDecodedClipSize(const WavFormat& format, const WavTarget& target) {
  // Catches a WavFormat that was never filled in, and keeps the division below from dividing by
  // zero.
  if (format.rate <= 0) return snake::Error::Because("it has no format");
  // Frames at the device's rate, rounded up, then its channels and sample size.
  const std::uint64_t frames =
      (format.frames * static_cast<std::uint64_t>(target.rate) + static_cast<std::uint64_t>(format.rate) - 1) /
      static_cast<std::uint64_t>(format.rate);
  // For example, 3 frames at 48000 Hz are 2.76 at 44100 Hz, rounded up to 3; in 16-bit mono they
  // take 6 bytes.
  const std::uint64_t bytes =
      frames * static_cast<std::uint64_t>(target.channels) * static_cast<std::uint64_t>(target.bytesPerSample);
  if (bytes <= kMaxDecodedClipBytes) return {};
  return snake::Error::Because("it decodes to " + std::to_string(bytes >> 20) + " MiB, more than " +
                               std::to_string(kMaxDecodedClipBytes >> 20) + " MiB");
}

}  // namespace snake::engine
