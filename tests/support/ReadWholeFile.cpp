/*
 * Reads a file through a binary stream into a string, which the byte form copies; a failed open
 * makes both iterators equal at once, hence the empty result.
 */
#include "ReadWholeFile.h"

#include <fstream>
#include <iterator>

using namespace snake;

namespace snake::testing_support {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file) {
  const std::string bytes = ReadWholeFile(file);
  return {bytes.begin(), bytes.end()};
}

}  // namespace snake::testing_support
