// The hooked system calls and the plans that make them fail. A copy calls
// them on its worker thread while a test may plan on its own: the plan is
// guarded, and no lock is held while a call waits for the system.
#include "stream_faults.h"
#include "stream_syscalls.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <functional>
#include <thread>
#include <unistd.h>

namespace corvane::faults {

namespace {

using Clock = std::chrono::steady_clock;

struct Budget {
    int64_t bytes = -1; // -1: no fault planned
    int error = 0;
    bool exhausted() const { return bytes == 0; }
    size_t allow(size_t wanted) const
    {
        return bytes < 0 ? wanted : static_cast<size_t>(std::min<int64_t>(bytes, static_cast<int64_t>(wanted)));
    }
    void spend(ssize_t done)
    {
        if (bytes > 0 && done > 0)
            bytes -= std::min<int64_t>(bytes, done);
    }
};

// Writes at full speed for a while, then at a fixed rate.
struct Slowdown {
    int64_t fastBytes = -1; // -1: never slow
    int64_t bytesPerSecond = 0;
    int64_t slowBytes = 0;
    Clock::time_point slowSince;
    bool slow() const { return fastBytes == 0 && bytesPerSecond > 0; }
    // At most a fiftieth of a second's bytes a call once slow.
    size_t allow(size_t wanted) const
    {
        if (fastBytes > 0)
            return static_cast<size_t>(std::min<int64_t>(fastBytes, static_cast<int64_t>(wanted)));
        if (!slow())
            return wanted;
        return static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(bytesPerSecond / 50, 4096), wanted));
    }
    // Notes what a call wrote; returns when it may return at the rate.
    std::optional<Clock::time_point> spend(ssize_t done)
    {
        if (done <= 0)
            return std::nullopt;
        if (fastBytes > 0) {
            fastBytes -= std::min<int64_t>(fastBytes, done);
            if (fastBytes == 0)
                slowSince = Clock::now();
            return std::nullopt;
        }
        if (!slow())
            return std::nullopt;
        slowBytes += done;
        return slowSince + std::chrono::nanoseconds(static_cast<int64_t>(double(slowBytes) * 1e9 / double(bytesPerSecond)));
    }
};

struct Plan {
    Budget reads;
    Budget writes;
    Slowdown slowdown;
    std::map<QByteArray, int> openErrors;
    std::map<QByteArray, std::function<void()>> openActions;
    std::function<void()> readAction;
    bool kernelCopy = true;
    int kernelCopyError = 0;
    CallCounts counts;
};

std::mutex &planLock()
{
    static std::mutex lock;
    return lock;
}

Plan &plan()
{
    static Plan current;
    return current;
}

ssize_t failWith(int error)
{
    errno = error;
    return -1;
}

// Notes what a call read and wrote, then blocks as a slow disk would.
void spend(ssize_t done, bool read, bool written)
{
    std::optional<Clock::time_point> until;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        Plan &p = plan();
        if (read)
            p.reads.spend(done);
        if (written) {
            p.writes.spend(done);
            until = p.slowdown.spend(done);
        }
    }
    if (until)
        std::this_thread::sleep_until(*until);
}

// A hooked call: `allow` (under the plan's lock) counts it and gives the
// bytes it may move, or nothing after setting the error it fails with;
// `call` makes the system's call with that count. What moved is spent from
// the plan; the call's errno is kept.
template <class Allow, class Call>
ssize_t plannedCall(bool read, bool written, Allow allow, Call call)
{
    std::optional<size_t> allowed;
    int failure = 0;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        allowed = allow(plan(), failure);
    }
    if (!allowed)
        return failWith(failure);
    const ssize_t done = call(*allowed);
    const int error = errno;
    spend(done, read, written);
    errno = error;
    return done;
}

} // namespace

void failReadsAfter(int64_t bytes, int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().reads = {bytes, error};
}
void failWritesAfter(int64_t bytes, int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().writes = {bytes, error};
}
void slowWritesAfter(int64_t fastBytes, int64_t bytesPerSecond)
{
    const std::lock_guard<std::mutex> lock(planLock());
    Slowdown &slowdown = plan().slowdown;
    slowdown = {std::max<int64_t>(fastBytes, 0), bytesPerSecond, 0, Clock::now()};
}
void failOpenOf(const QString &path, int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().openErrors[QFile::encodeName(path)] = error;
}
void beforeOpenOf(const QString &path, std::function<void()> action)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().openActions[QFile::encodeName(path)] = std::move(action);
}
void beforeEachRead(std::function<void()> action)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().readAction = std::move(action);
}
void setKernelCopyAvailable(bool available)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().kernelCopy = available;
}
void failKernelCopiesWith(int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().kernelCopyError = error;
}
void clearFaults()
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan() = Plan();
}
CallCounts callCounts()
{
    const std::lock_guard<std::mutex> lock(planLock());
    return plan().counts;
}

namespace sys {

int open(const char *path, int flags, mode_t mode)
{
    std::function<void()> action;
    std::optional<int> error;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        Plan &p = plan();
        ++p.counts.opens;
        if (auto found = p.openActions.find(QByteArray(path)); found != p.openActions.end()) {
            action = std::move(found->second);
            p.openActions.erase(found);
        }
    }
    if (action)
        action();
    {
        const std::lock_guard<std::mutex> lock(planLock());
        Plan &p = plan();
        if (auto found = p.openErrors.find(QByteArray(path)); found != p.openErrors.end())
            error = found->second;
    }
    if (error)
        return static_cast<int>(failWith(*error));
    return ::open(path, flags, mode);
}

namespace {

// A read at the file's position or at an offset, as planned.
template <class Call>
ssize_t plannedRead(size_t count, Call call)
{
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        action = plan().readAction;
    }
    if (action)
        action(); // without the lock: it may wait for the window's thread
    return plannedCall(
        true, false,
        [count](Plan &p, int &failure) -> std::optional<size_t> {
            ++p.counts.reads;
            if (p.reads.exhausted())
                return failure = p.reads.error, std::nullopt;
            return p.reads.allow(count);
        },
        call);
}

} // namespace

ssize_t read(int fd, void *buffer, size_t count)
{
    return plannedRead(count, [fd, buffer](size_t allowed) { return ::read(fd, buffer, allowed); });
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    return plannedRead(count, [=](size_t allowed) { return ::pread(fd, buffer, allowed, offset); });
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    return plannedCall(
        false, true,
        [count](Plan &p, int &failure) -> std::optional<size_t> {
            ++p.counts.writes;
            if (p.writes.exhausted())
                return failure = p.writes.error, std::nullopt;
            return p.slowdown.allow(p.writes.allow(count));
        },
        [fd, buffer](size_t allowed) { return ::write(fd, buffer, allowed); });
}

ssize_t copy_file_range(int from, loff_t *fromOffset, int to, loff_t *toOffset, size_t count, unsigned flags)
{
    return plannedCall(
        true, true,
        [count](Plan &p, int &failure) -> std::optional<size_t> {
            ++p.counts.kernelCopies;
            failure = !p.kernelCopy              ? ENOSYS
                      : p.kernelCopyError != 0   ? p.kernelCopyError
                      : p.reads.exhausted()      ? p.reads.error
                      : p.writes.exhausted()     ? p.writes.error
                                                 : 0;
            if (failure != 0)
                return std::nullopt;
            return p.slowdown.allow(p.writes.allow(p.reads.allow(count)));
        },
        [=](size_t allowed) { return ::copy_file_range(from, fromOffset, to, toOffset, allowed, flags); });
}

} // namespace sys

} // namespace corvane::faults
