#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/io/WavHeader.h"

using namespace snake;

namespace {
using engine::WavFormat;

struct Wav {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint32_t dataBytes = 64;
  int blockAlign = -1;  // -1: the right one
};

void Put(std::string& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Bytes(const Wav& w) {
  const int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
  std::string fmt;
  Put(fmt, w.tag, 2);
  Put(fmt, w.channels, 2);
  Put(fmt, w.rate, 4);
  Put(fmt, w.rate * static_cast<std::uint32_t>(align), 4);
  Put(fmt, static_cast<std::uint32_t>(align), 2);
  Put(fmt, w.bits, 2);
  std::string b = "RIFF";
  Put(b, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + w.dataBytes), 4);
  b += "WAVEfmt ";
  Put(b, static_cast<std::uint32_t>(fmt.size()), 4);
  b += fmt;
  b += "data";
  Put(b, w.dataBytes, 4);
  b.append(w.dataBytes, '\0');
  return b;
}

struct HeaderCase {
  const char* name;
  Wav wav;
  const char* said;  // "" when trusted
};

const HeaderCase kHeaders[] = {
    {"the game's own kind", {}, ""},
    {"8-bit stereo at the lowest rate", {1, 2, 8000, 8, 64}, ""},
    {"float at the highest rate", {3, 1, 192000, 32, 64}, ""},
    {"one sample a second", {1, 1, 1, 8, 64}, "a rate of 1 Hz, outside 8000 to 192000 Hz"},
    {"just under the lowest rate", {1, 1, 7999, 16, 64}, "a rate of 7999 Hz"},
    {"just over the highest rate", {1, 1, 192001, 16, 64}, "a rate of 192001 Hz"},
    {"no channels", {1, 0, 44100, 16, 64}, "it has 0 channels"},
    {"three channels", {1, 3, 44100, 16, 66}, "it has 3 channels"},
    {"compressed samples", {0x11, 1, 44100, 4, 64}, "format 17; only PCM and float"},
    {"12-bit samples", {1, 1, 44100, 12, 64}, "12-bit PCM samples"},
    {"frames of the wrong size", {1, 1, 44100, 16, 64, 1000}, "its frames are 1000 bytes, not 2"},
};

// The reason a header was refused, or "" when it was trusted.
template <class T>
std::string Why(const snake::Result<T>& result) {
  return result ? "" : result.error().reason;
}

class WavHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeader, IsTrustedOrRefusedWithItsReason) {
  const snake::Result<WavFormat> format = engine::ReadWavHeader(Bytes(GetParam().wav), true);
  if (*GetParam().said == '\0') {
    ASSERT_TRUE(format.ok()) << format.error().reason;
    EXPECT_EQ(static_cast<int>(GetParam().wav.rate), format->rate);
    EXPECT_EQ(GetParam().wav.dataBytes / (GetParam().wav.channels * GetParam().wav.bits / 8u), format->frames);
  } else {
    ASSERT_FALSE(format.ok());
    EXPECT_NE(std::string::npos, format.error().reason.find(GetParam().said)) << format.error().reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavHeader, testing::ValuesIn(kHeaders), [](const auto& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// The mixer allocates what a chunk claims before reading it: a clip of a few bytes whose samples
// claim four gigabytes asked for them.
TEST(WavHeader, ChunksThatClaimMoreThanTheFileHoldsAreRefused) {
  std::string cut = Bytes({});
  cut.resize(cut.size() - 32);  // the data chunk still claims 64 bytes
  EXPECT_EQ("its samples chunk claims 64 bytes, and the file holds 32", Why(engine::ReadWavHeader(cut, true)));
  EXPECT_EQ("", Why(engine::ReadWavHeader(cut, false))) << "a stream is read as it goes";
  const std::string whole = Bytes({});
  EXPECT_EQ("it has two format chunks", Why(engine::ReadWavHeader(whole.substr(0, 36) + whole.substr(12), true)));

  std::string formatPastTheEnd = Bytes({}).substr(0, 12) + "fmt " + std::string("\xff\xff\xff\x7f", 4) + "\x01";
  EXPECT_EQ("its format chunk runs past the end of the file", Why(engine::ReadWavHeader(formatPastTheEnd, true)));
  EXPECT_EQ("not a WAV file", Why(engine::ReadWavHeader("RIFF\0\0\0\0AIFF", true)));
  EXPECT_EQ("it has no samples", Why(engine::ReadWavHeader(Bytes({}).substr(0, 36), true)));
}

TEST(WavHeader, AStreamOnlyNeedsItsFormatWithinTheBytesRead) {
  const std::string head = Bytes({}).substr(0, 36);  // the format, and no data chunk yet
  const snake::Result<WavFormat> format = engine::ReadWavHeader(head, false);
  ASSERT_TRUE(format.ok()) << format.error().reason;
  EXPECT_EQ(44100, format->rate);
  // A file whose format lies beyond a chunk larger than what is read of it.
  const std::string late = head.substr(0, 12) + "LIST" + std::string("\x00\x00\x01\x00", 4) + std::string(100, 'x');
  EXPECT_EQ("it has no format chunk in its first 120 bytes", Why(engine::ReadWavHeader(late, false)));
}

// The clip is decoded whole at the device's rate: its size there is what counts, not the file's.
TEST(WavHeader, AClipIsRefusedWhenItsDecodedSizeWouldPassTheBound) {
  WavFormat format;
  format.rate = 8000;
  format.channels = 1;
  format.bitsPerSample = 8;
  const engine::WavTarget stereo{44100, 2, 2};
  // 8000 frames a second become 44100 of 4 bytes: the largest clip that fits, and one frame more.
  const std::uint64_t fits = engine::kMaxDecodedClipBytes / 4 * 8000 / 44100;
  format.frames = fits;
  EXPECT_EQ("", Why(engine::CheckDecodedClipSize(format, stereo)));
  format.frames = fits + 1;
  EXPECT_EQ("it decodes to 32 MiB, more than 32 MiB", Why(engine::CheckDecodedClipSize(format, stereo)));
  EXPECT_EQ("", Why(engine::CheckDecodedClipSize(format, {44100, 1, 2}))) << "a mono device takes half";
}

}  // namespace
