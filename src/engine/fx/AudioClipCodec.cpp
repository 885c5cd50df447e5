#include "engine/fx/AudioClipCodec.h"

#include <cstring>
#include <fstream>

#include "engine/io/Content.h"

namespace engine {

void FieldCodec<AudioClip>::Read(const Json& v, AudioClip& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV content path or null", v);
  const std::string path = v.get<std::string>();
  std::filesystem::path file;
  try {
    file = ctx.content().Resolve(path);
  } catch (const SceneFileError& e) {
    throw FieldError(e.reason());
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FieldError("cannot read \"" + path + "\"");
  char header[12] = {};
  in.read(header, sizeof header);
  if (in.gcount() != sizeof header || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
    throw FieldError("\"" + path + "\" is not a WAV file");
  }
  out.path = path;
}

}  // namespace engine
