#pragma once
// Faults planned for the file-stream layer's system calls, for tests and
// benchmarks that link the fault-injection build of the streams
// (corvane_streams_faulty). Nothing is planned at start; ScopedFaults clears
// every plan when it ends. The calls may come from a copy's worker thread
// while the plans are made on another.
#include <QString>
#include <cerrno>
#include <cstdint>
#include <functional>

namespace corvane::faults {

// A disk quota used up: EDQUOT, which Windows' C library does not name; the
// number stands for it in the plans there.
#if defined(EDQUOT)
inline constexpr int kQuotaExceeded = EDQUOT;
#else
inline constexpr int kQuotaExceeded = 10122;
#endif

// The errors below are error numbers (EIO, ENOSPC, EACCES...); on Windows
// the hooked calls fail with the matching Win32 error instead.

// Reads (also the reading side of in-kernel copies) deliver `bytes` more
// bytes, then fail with `error`.
void failReadsAfter(int64_t bytes, int error = EIO);
// Writes (also the writing side of in-kernel copies) take `bytes` more bytes,
// then fail with `error`; ENOSPC is a full disk.
void failWritesAfter(int64_t bytes, int error = ENOSPC);
// Writes (also in-kernel copies) take `fastBytes` more bytes at full speed,
// then go on at `bytesPerSecond`, each call blocking as a slow disk blocks
// its writer (a USB stick whose cache has filled).
void slowWritesAfter(int64_t fastBytes, int64_t bytesPerSecond);
// Opening exactly this path fails with `error`.
void failOpenOf(const QString &path, int error);
// Closing a file that was written fails with `error` (the file is closed
// all the same): network and user-space file systems report the last
// bytes' errors there.
void failClosesOfWrittenFiles(int error = EIO);
// Runs once, just before the stream layer opens this path.
void beforeOpenOf(const QString &path, std::function<void()> action);
// Runs before every read of the streams (not the in-kernel copies), on the
// thread that reads, until the faults are cleared.
void beforeEachRead(std::function<void()> action);
// When false, the in-kernel copy answers "not supported", so copies take the
// buffer loop.
void setKernelCopyAvailable(bool available);
// Every in-kernel copy fails with `error` while reads and writes work (a
// file system that fails the kernel's copy alone); 0 ends it.
void failKernelCopiesWith(int error);
// Removes every planned fault.
void clearFaults();

// The system's error that a planned error number becomes, and the system's
// reason for it as the streams report it.
int systemErrorOf(int error);
QString systemReasonOf(int error);
// Whether the streams have an in-kernel copy whose faults can be planned
// (Linux); elsewhere every copy goes through the buffer.
bool hasKernelCopy();

// How often each call was made since the last clearFaults().
struct CallCounts {
    int opens = 0;
    int reads = 0;
    int writes = 0;
    int kernelCopies = 0;
    int failedCloses = 0;
};
CallCounts callCounts();

// Clears the plans on construction and on destruction.
struct ScopedFaults {
    ScopedFaults() { clearFaults(); }
    ~ScopedFaults() { clearFaults(); }
    ScopedFaults(const ScopedFaults &) = delete;
    ScopedFaults &operator=(const ScopedFaults &) = delete;
};

} // namespace corvane::faults
