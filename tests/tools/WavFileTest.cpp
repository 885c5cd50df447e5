/*
 * Checks that WavFile::Encode and WavFile::Decode agree on a mono 16-bit PCM layout, and that
 * Decode answers damaged input with an exact message. One 52-byte file of four samples feeds every
 * test: it is inspected byte by byte, decoded whole, given an extra chunk, or spoiled by a table
 * of faults. Each table row edits its own fresh copy, so rows cannot affect one another. The
 * offsets in edits and messages count from the start of the file, where the "fmt " chunk begins at
 * 12, the "data" chunk at 36 and the samples at 44.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "WavFile.h"

using namespace snake;

namespace snake::soundgen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low byte first, so 44100 (0xAC44) becomes 44 AC. Bits above the low 16 are dropped by
// the cast, and both bytes must already exist, because nothing here grows the vector.
void SetU16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The low half goes first: 88200 (0x00015888) is stored as 88 58 01 00.
void SetU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  SetU16(bytes, at, value & 0xFFFF);
  SetU16(bytes, at + 2, value >> 16);
}

Bytes FourSamples() {
  // Zero, both ends of the 16-bit range and -1 make a lost sign or swapped bytes show up.
  const std::vector<std::int16_t> samples = {0, 32767, -32768, -1};
  return WavFile::Encode(samples, 44100);
}

TEST(WavFile, EncodeWritesTheCanonicalMonoPcmHeader) {
  const Bytes bytes = FourSamples();
  // Stops the test here on a wrong size, since the lambdas below index the bytes unchecked.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  const auto tag = [&](std::size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); };
  const auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  EXPECT_EQ(tag(0), "RIFF");
  // The RIFF size leaves out its own tag and size field, the first 8 bytes: 52 - 8 = 44.
  EXPECT_EQ(u32(4), 44 + 8 - 8);
  EXPECT_EQ(tag(8), "WAVE");
  EXPECT_EQ(tag(12), "fmt ");
  EXPECT_EQ(u32(16), 16);
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 44100);
  // Bytes per second: 44100 samples of 2 bytes each.
  EXPECT_EQ(u32(28), 88200);
  EXPECT_EQ(u16(32), 2);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(tag(36), "data");
  EXPECT_EQ(u32(40), 8);
  // Little-endian samples: 32767 then -32768.
  EXPECT_EQ(bytes[46], 0xFF);
  EXPECT_EQ(bytes[47], 0x7F);
  EXPECT_EQ(bytes[48], 0x00);
  EXPECT_EQ(bytes[49], 0x80);
}

TEST(WavFile, DecodeReadsBackWhatEncodeWrote) {
  const auto wav = WavFile::Decode(FourSamples());
  ASSERT_TRUE(wav) << wav.error().Message();
  EXPECT_EQ(wav->sampleRate, 44100);
  EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{0, 32767, -32768, -1}));
}

TEST(WavFile, DecodeSkipsUnknownChunksIncludingTheirPadByte) {
  Bytes bytes = FourSamples();
  // An odd-sized "LIST" chunk between "fmt " and "data" takes a pad byte.
  const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is where the "fmt " chunk ends: 12 + 8 bytes of chunk header + 16 of content.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  // The file is now 64 bytes, so the RIFF size becomes 56. Left at 44, it would fail the size
  // check that the "Truncated" case exercises.
  SetU32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
  const auto wav = WavFile::Decode(bytes);
  ASSERT_TRUE(wav) << wav.error().Message();
  EXPECT_EQ(wav->samples.size(), 4u);
  EXPECT_EQ(wav->samples[1], 32767);
}

struct BadFile {
  // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<void(Bytes&)> spoil;
  const char* expected;  // the whole error: place and reason
};

void PrintTo(const BadFile& value, std::ostream* out) {
  *out << value.name;
}

class WavFileRejects : public testing::TestWithParam<BadFile> {};

TEST_P(WavFileRejects, WithThePlaceAndTheReason) {
  Bytes bytes = FourSamples();
  GetParam().spoil(bytes);
  const auto wav = WavFile::Decode(bytes);
  ASSERT_FALSE(wav);
  EXPECT_EQ(wav.error().Message(), GetParam().expected);
}

// Spoils a field and keeps the RIFF size honest, so only the named fault is present.
void Resize(Bytes& bytes, std::size_t size) {
  // The size must be at least 8: the RIFF size field occupies bytes 4 to 7, and a smaller value
  // would wrap the subtraction below.
  bytes.resize(size);
  SetU32(bytes, 4, static_cast<std::uint32_t>(size - 8));
}

// Most rows change one field and leave the rest valid. "Truncated" leaves 51 bytes, 43 of them
// after the size field that still says 44. "DataPastTheEnd" claims 10 bytes from offset 44, ending
// at 54 in a 52-byte file. "OddData" claims 7, which fits, so only its parity is at fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, WavFileRejects,
    testing::Values(BadFile{"Empty", [](Bytes& b) { b.clear(); }, "byte 0: too short for a RIFF header"},
                    BadFile{"NotRiff", [](Bytes& b) { b[3] = 'X'; }, "byte 0: not a RIFF file"},
                    BadFile{"NotWave", [](Bytes& b) { b[8] = 'A'; }, "byte 8: RIFF form is not WAVE"},
                    BadFile{"Truncated", [](Bytes& b) { b.pop_back(); },
                            "byte 4: RIFF size 44 does not match the file's 43 bytes after it"},
                    BadFile{"FormatChunkTooLong", [](Bytes& b) { SetU32(b, 16, 18); },
                            "byte 16: \"fmt \" chunk is 18 bytes, not 16"},
                    BadFile{"FloatSamples", [](Bytes& b) { SetU16(b, 20, 3); }, "byte 20: format is not integer PCM"},
                    BadFile{"Stereo", [](Bytes& b) { SetU16(b, 22, 2); }, "byte 22: not mono"},
                    BadFile{"ZeroRate", [](Bytes& b) { SetU32(b, 24, 0); }, "byte 24: sample rate 0 is out of range"},
                    BadFile{"ByteRateWrong", [](Bytes& b) { SetU32(b, 28, 44100); },
                            "byte 28: byte rate does not match the sample rate"},
                    BadFile{"EightBit", [](Bytes& b) { SetU16(b, 34, 8); }, "byte 34: not 16 bits per sample"},
                    BadFile{"DataPastTheEnd", [](Bytes& b) { SetU32(b, 40, 10); },
                            "byte 40: chunk size 10 runs past the end of the file"},
                    BadFile{"OddData", [](Bytes& b) { SetU32(b, 40, 7); },
                            "byte 40: data size is odd for 16-bit samples"},
                    BadFile{"NoData", [](Bytes& b) { Resize(b, 36); }, "byte 36: no \"data\" chunk"},
                    BadFile{"DataBeforeFormat",
                            [](Bytes& b) {
                              // Swap the two chunks: data (8 + 8 bytes) first, then fmt (8 + 16 bytes).
                              Bytes swapped(b.begin(), b.begin() + 12);
                              swapped.insert(swapped.end(), b.begin() + 36, b.end());
                              swapped.insert(swapped.end(), b.begin() + 12, b.begin() + 36);
                              // Assigned only once both chunks are copied, as the ranges above
                              // still read from b. The length stays 52, so the RIFF size remains
                              // right.
                              b = swapped;
                            },
                            "byte 12: \"data\" chunk comes before the \"fmt \" chunk"}),
    [](const testing::TestParamInfo<BadFile>& param) { return param.param.name; });

}  // namespace
}  // namespace snake::soundgen
