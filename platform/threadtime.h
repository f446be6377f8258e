#pragma once
// The processor time the calling thread has had so far: what tells whether
// two threads of the program really run side by side or share one core.
#include <chrono>
#include <optional>

namespace corvane {

// User and system time of the calling thread; nothing when the system does
// not tell. On Windows it moves in steps of the system's clock tick (about
// 16 ms).
std::optional<std::chrono::nanoseconds> threadCpuTime();

} // namespace corvane
