#include "engine/fx/MusicTrackCodec.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/io/Content.h"
#include "engine/io/DataFile.h"

namespace engine {
namespace {
// An Ogg stream's first page holds the Vorbis identification header alone: a 27-byte page header,
// one lacing value, then "\x01vorbis", the version, the channels and the rate.
constexpr std::size_t kOggIdentification = 28;
constexpr std::size_t kOggHeadBytes = kOggIdentification + 16;
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 192000;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}
}  // namespace

std::string WhyNotStreamableMusic(std::string_view head) {
  if (head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE") return "";
  if (head.size() < 4 || head.substr(0, 4) != "OggS") return "is neither a WAV nor an Ogg Vorbis file";
  if (head.size() < kOggHeadBytes || head.substr(kOggIdentification, 7) != "\x01vorbis") {
    return "is an Ogg file but not Vorbis";
  }
  const auto channels = static_cast<unsigned char>(head[kOggIdentification + 11]);
  const std::uint32_t rate = LittleEndian32(head, kOggIdentification + 12);
  if (channels < 1 || channels > 2) return "has " + std::to_string(channels) + " channels (1 or 2 stream)";
  if (rate < kLowestRate || rate > kHighestRate) {
    return "is sampled at " + std::to_string(rate) + " Hz (8000 to 192000 stream)";
  }
  return "";
}

void FieldCodec<MusicTrack>::Read(const Json& v, MusicTrack& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV or Ogg Vorbis content path or null", v);
  const std::string path = v.get<std::string>();
  std::filesystem::path file;
  try {
    file = ctx.content().Resolve(path);
  } catch (const SceneFileError& e) {
    throw FieldError(e.reason());
  }
  int fd = -1;
  std::string why;
  if (OpenRegularFile(file, fd, why) != ReadOutcome::kRead) throw FieldError("cannot read \"" + path + "\" (" + why + ")");
  char head[kOggHeadBytes] = {};
  std::size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  why = WhyNotStreamableMusic(std::string_view(head, got));
  if (!why.empty()) throw FieldError("\"" + path + "\" " + why);
  out.path = path;
}

}  // namespace engine
