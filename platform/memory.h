#pragma once
// How much memory the system can give the program now without swapping:
// MemAvailable on Linux (free memory and what the system can reclaim from
// its caches), the available physical memory on Windows.
#include <cstdint>
#include <optional>

namespace corvane {

// Nothing when the system does not tell.
std::optional<int64_t> availableMemory();

} // namespace corvane
