/*
 * Reads a sound clip from JSON, checking the file's first bytes before accepting its path.
 */
#include "engine/audio/detail/AudioClipCodec.h"

#include "engine/io/FieldFileHead.h"

namespace snake::engine {

void FieldCodec<AudioClip>::Read(const Json& v, AudioClip& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV content path or null", v);
  const std::string path = v.get<std::string>();
  const std::string header = ReadFieldFileHead(path, ctx, 12);
  // Bytes 4 to 7 hold the RIFF size, which varies, so they are not compared.
  if (header.size() != 12 || header.compare(0, 4, "RIFF") != 0 || header.compare(8, 4, "WAVE") != 0) {
    throw FieldError("\"" + path + "\" is not a WAV file");
  }
  out.path = path;
}

}  // namespace snake::engine
