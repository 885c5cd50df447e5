#pragma once
// Everything a file holds, byte for byte, for a test to look at what was written. Empty when the
// file cannot be read: a test that must tell a missing file from an empty one looks for the file
// itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace snake::testing_support {

std::string ReadWholeFile(const std::filesystem::path& file);
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);

}  // namespace snake::testing_support
