#pragma once
// The trust boundary of a shader's source before the driver's compiler sees it. Drivers expand
// macros without a bound: forty `#define`s each naming the last twice make a file of a kilobyte
// and a half gigabytes long inside the compiler. So the source is held to a size, and its macros
// are measured first: how deep they nest and how long the text is once every one is expanded (an
// upper bound, counting each macro at its longest definition and each argument as many times as
// its macro uses it). `##` is refused: a pasted name could be any macro.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace snake::engine {

constexpr std::size_t kMaxShaderSourceBytes = 256u << 10;
constexpr std::size_t kMaxExpandedShaderBytes = 1u << 20;
constexpr int kMaxShaderMacroDepth = 32;

// Fails, saying why, when the source may not go to the compiler ("its macros expand to more than
// 1048576 bytes").
snake::Result<void> CheckShaderSource(std::string_view source);

}  // namespace snake::engine
