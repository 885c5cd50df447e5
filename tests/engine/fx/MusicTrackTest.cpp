// Which files a scene may name as its music: what the mixer streams, and nothing it would refuse
// or choke on once playing.

#include <gtest/gtest.h>

#include <string>

#include "engine/fx/MusicTrackCodec.h"

namespace {

// The first page of an Ogg Vorbis stream, as an encoder writes it, with the given channels and rate.
std::string OggVorbisHead(unsigned char channels, std::uint32_t rate, const std::string& codec = "\x01vorbis") {
  std::string page = "OggS";
  page += std::string(23, '\0');  // version, flags, granule, serial, sequence, checksum, segments
  page += '\x1e';                 // one 30-byte packet
  page += codec;
  page += std::string(4, '\0');   // version 0
  page += static_cast<char>(channels);
  for (int i = 0; i < 4; ++i) page += static_cast<char>((rate >> (8 * i)) & 0xff);
  page += std::string(12, '\0');
  return page;
}

struct MusicCase {
  const char* name;
  std::string head;
  bool streamable;
};

TEST(MusicTrack, StreamsWavAndOggVorbisWithinTheMixersRange) {
  const MusicCase cases[] = {
      {"Wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), true},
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
    EXPECT_EQ(engine::WhyNotStreamableMusic(c.head).empty(), c.streamable) << c.name;
  }
}

TEST(MusicTrack, SaysWhyAFileIsRefused) {
  EXPECT_EQ(engine::WhyNotStreamableMusic(OggVorbisHead(1, 1)), "is sampled at 1 Hz (8000 to 192000 stream)");
  EXPECT_EQ(engine::WhyNotStreamableMusic("MThd"), "is neither a WAV nor an Ogg Vorbis file");
}

}  // namespace
