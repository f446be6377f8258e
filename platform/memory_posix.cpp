/*
 * Takes the kernel's own estimate where /proc/meminfo has one, otherwise multiplies free pages by
 * page size.
 */
#include "platform/memory.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace corvane {

std::optional<int64_t> availableMemory()
{
    // Linux: "MemAvailable:   12345678 kB" in /proc/meminfo.
    if (std::FILE *meminfo = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        // Stays -1 when no line matches, so a reported 0 still counts as an answer.
        long long kilobytes = -1;
        while (std::fgets(line, sizeof line, meminfo))
            if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1)
                break;
        std::fclose(meminfo);
        if (kilobytes >= 0)
            return int64_t(kilobytes) * 1024;
    }
    // Other systems: the free pages.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell.
    if (pages > 0 && pageSize > 0)
        return int64_t(pages) * pageSize;
    return std::nullopt;
}

} // namespace corvane
