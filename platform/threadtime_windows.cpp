/*
 * Adds the kernel and user times that Windows keeps for the calling thread.
 */
#include "platform/threadtime.h"

#include <windows.h>

namespace corvane {

std::optional<std::chrono::nanoseconds> threadCpuTime()
{
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return std::nullopt;
    // Counts of 100 ns.
    const auto ticks = [](const FILETIME &t) { return (int64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Three kernel ticks and two user ticks give 500 ns.
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
}

} // namespace corvane
