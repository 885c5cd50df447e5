#pragma once
// The first bytes of a content file a scene field names, for a codec that checks what kind of
// file it is before the scene is accepted. A path that leaves the content folder, or a file that
// is no regular file or cannot be read, is the field's error (FieldError).

#include <cstddef>
#include <string>

#include "engine/io/LoadContext.h"

namespace snake::engine {

// Up to `bytes` bytes from the start of the file (fewer when it is shorter).
std::string ReadFieldFileHead(const std::string& path, LoadContext& ctx, std::size_t bytes);

}  // namespace snake::engine
