#pragma once
// Text from outside (a path, a key, a value) made fit for a one-line message: control characters
// and NUL are written as escapes, so a hostile name can neither cut the message short nor break
// it over several lines.

#include <string>
#include <string_view>

namespace snake::engine {

// "a\nb" becomes "a\\nb"; a NUL becomes "\\u0000". Everything else, UTF-8 included, stays.
std::string PrintableText(std::string_view text);

}  // namespace snake::engine
