#pragma once
// What the benchmark process uses, as Linux reports it: resident memory now
// and at its peak (a peak can be started over), and CPU time.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <ctime>

namespace corvane::bench {

// A field of /proc/self/status in bytes ("VmHWM:", "VmRSS:"), or -1.
inline int64_t processStatusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Peak resident memory of this process in bytes (the pages of mapped files
// it touched included).
inline int64_t peakResidentBytes() { return processStatusBytes("VmHWM:"); }
inline int64_t residentBytes() { return processStatusBytes("VmRSS:"); }

// Starts the peak over from the memory resident now.
inline bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// CPU seconds this process has used.
inline double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// CPU seconds the calling thread has used: on a busy machine a stretch of the
// window's thread without events is longer on the clock than in the work it
// did.
inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace corvane::bench
