#pragma once
// Resident memory of this process, as the kernel counts it.

#include <cstdint>

namespace snake::harness {

// Resident set size now, in bytes (0 when it cannot be read).
std::uint64_t ResidentBytes();
// Largest resident set size so far, in bytes.
std::uint64_t PeakResidentBytes();
// Bytes of heap in use now (allocated and not yet freed), as the C library counts them. Unlike
// the resident size it falls again after a passing peak, so steady growth shows as a leak.
std::uint64_t HeapInUseBytes();

}  // namespace snake::harness
