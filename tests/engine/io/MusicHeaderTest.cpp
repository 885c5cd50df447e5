// Which files may be streamed as music: what the mixer streams, and nothing it would refuse or
// choke on once playing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/io/MusicHeader.h"

using namespace snake;

namespace {

// The first page of an Ogg Vorbis stream, as an encoder writes it, with the given channels and rate.
std::string OggVorbisHead(unsigned char channels, std::uint32_t rate, const std::string& codec = "\x01vorbis") {
  std::string page = "OggS";
  page += std::string(23, '\0');  // version, flags, granule, serial, sequence, checksum, segments
  page += '\x1e';                 // one 30-byte packet
  page += codec;
  page += std::string(4, '\0');  // version 0
  page += static_cast<char>(channels);
  for (int i = 0; i < 4; ++i) page += static_cast<char>((rate >> (8 * i)) & 0xff);
  page += std::string(12, '\0');
  return page;
}

// A WAV's header: RIFF, a 16-bit PCM format chunk, and the start of its data.
std::string WavHead(std::uint16_t channels, std::uint32_t rate) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  return "RIFF" + le(1036, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) +
         le(rate * channels * 2, 4) + le(channels * 2u, 2) + le(16, 2) + "data" + le(1000, 4) + std::string(1000, '\0');
}

struct MusicCase {
  const char* name;
  std::string head;
  bool streamable;
};

TEST(MusicHeader, StreamsWavAndOggVorbisWithinTheMixersRange) {
  const MusicCase cases[] = {
      {"Wav", WavHead(1, 44100), true},
      {"WavOneHertz", WavHead(1, 1), false},
      {"OggMono44k", OggVorbisHead(1, 44100), true},
      {"OggStereo48k", OggVorbisHead(2, 48000), true},
      {"OggLowestRate", OggVorbisHead(1, 8000), true},
      {"OggHighestRate", OggVorbisHead(2, 192000), true},
      {"OggBelowLowestRate", OggVorbisHead(1, 7999), false},
      {"OggOneHertz", OggVorbisHead(1, 1), false},
      {"OggAboveHighestRate", OggVorbisHead(1, 192001), false},
      {"OggNoChannels", OggVorbisHead(0, 44100), false},
      {"OggThreeChannels", OggVorbisHead(3, 44100), false},
      {"OggOpus", OggVorbisHead(1, 48000, "OpusHea"), false},
      {"OggCutShort", OggVorbisHead(1, 44100).substr(0, 40), false},
      {"Mp3", "ID3\x03\0\0\0\0\0\0", false},
      {"Empty", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::CheckStreamableMusic(c.head).ok(), c.streamable) << c.name;
  }
}

TEST(MusicHeader, SaysWhyAFileIsRefused) {
  EXPECT_EQ(engine::CheckStreamableMusic(OggVorbisHead(1, 1)).error().reason,
            "a rate of 1 Hz, outside 8000 to 192000 Hz");
  EXPECT_EQ(engine::CheckStreamableMusic(OggVorbisHead(1, 44100, "OpusHea")).error().reason,
            "an Ogg file but not Vorbis");
  EXPECT_EQ(engine::CheckStreamableMusic("MThd").error().reason, "neither a WAV nor an Ogg Vorbis file");
}

}  // namespace
