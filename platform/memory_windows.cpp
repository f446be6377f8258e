/*
 * Asks Windows for the available physical memory, in bytes.
 */
#include "platform/memory.h"

#include <windows.h>

namespace corvane {

std::optional<int64_t> availableMemory()
{
    MEMORYSTATUSEX status{};
    // The call fails unless the size is set.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return int64_t(status.ullAvailPhys);
}

} // namespace corvane
