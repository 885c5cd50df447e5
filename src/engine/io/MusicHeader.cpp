/*
 * Decides from a file's first bytes whether it is acceptable music. The four-byte magic picks the
 * path: Ogg data has its Vorbis identification header checked here, while RIFF data is left to
 * ReadWavHeader. Both return an error with a reason on refusal.
 */
#include "engine/io/MusicHeader.h"

#include <cstdint>

#include "engine/io/WavHeader.h"

namespace snake::engine {
namespace {
// An Ogg stream's first page holds the Vorbis identification header alone: a 27-byte page header,
// one lacing value, then "\x01vorbis", the version, the channels and the rate.
constexpr std::size_t kOggIdentification = 28;
// Seven bytes of signature, four of version, one of channels and four of rate make the 16.
constexpr std::size_t kOggHeadBytes = kOggIdentification + 16;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The lowest byte comes first: 44 AC 00 00 in hex reads as 44100.
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

snake::Result<void> CheckOggVorbis(std::string_view head) {
  // The size test must come first: it keeps substr and the fixed offsets below inside the data.
  if (head.size() < kOggHeadBytes || head.substr(kOggIdentification, 7) != "\x01vorbis") {
    return snake::Error::Because("an Ogg file but not Vorbis");
  }
  const int channels = static_cast<unsigned char>(head[kOggIdentification + 11]);
  const std::uint32_t rate = LittleEndian32(head, kOggIdentification + 12);
  if (channels < 1 || channels > kMaxWavChannels) {
    return snake::Error::Because(std::to_string(channels) + " channels, outside 1 to " +
                                 std::to_string(kMaxWavChannels));
  }
  if (rate < static_cast<std::uint32_t>(kMinWavRate) || rate > static_cast<std::uint32_t>(kMaxWavRate)) {
    return snake::Error::Because("a rate of " + std::to_string(rate) + " Hz, outside " + std::to_string(kMinWavRate) +
                                 " to " + std::to_string(kMaxWavRate) + " Hz");
  }
  return {};
}
}  // namespace

snake::Result<void> CheckStreamableMusic(std::string_view head) {
  // A head shorter than four bytes matches neither magic and falls through to the final error.
  if (head.substr(0, 4) == "OggS") {
    return CheckOggVorbis(head);
  }
  if (head.substr(0, 4) == "RIFF") {
    const snake::Result<WavFormat> format = ReadWavHeader(head, false);
    if (!format) return format.error();
    return {};
  }
  return snake::Error::Because("neither a WAV nor an Ogg Vorbis file");
}

}  // namespace snake::engine
