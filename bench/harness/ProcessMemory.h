#pragma once
// Resident memory of this process, as the kernel counts it.

#include <cstdint>

namespace harness {

// Resident set size now, in bytes (0 when it cannot be read).
std::uint64_t ResidentBytes();
// Largest resident set size so far, in bytes.
std::uint64_t PeakResidentBytes();

}  // namespace harness
