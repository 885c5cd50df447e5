/*
 * Reads three memory figures from the kernel and the C library, and gives them all in bytes.
 */
#include "ProcessMemory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace snake;

namespace snake::harness {

std::uint64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long size = 0;
  unsigned long long resident = 0;
  const int read = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  // The file counts pages: 1000 resident pages of 4096 bytes make 4096000.
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentBytes() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024u;  // the kernel reports KiB
}

std::uint64_t HeapInUseBytes() {
  const struct mallinfo2 info = ::mallinfo2();
  // Large blocks that malloc maps directly appear only in hblkhd, so the sum needs both.
  return info.uordblks + info.hblkhd;
}

}  // namespace snake::harness
