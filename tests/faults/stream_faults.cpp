// The plans that make the hooked calls fail, the same on every system. A
// copy calls the hooks on its worker thread while a test may plan on its
// own: the plan is guarded, and no lock is held while a call waits for the
// system.
#include "planned_calls.h"
#include "stream_faults.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace corvane::faults {

namespace {

using Clock = std::chrono::steady_clock;

// A byte allowance that counts down to its fault. With 2 bytes left and 8 wanted, allow gives 2;
// spend(2) leaves 0, and the next call finds the budget exhausted and gets the error.
struct Budget {
    int64_t bytes = -1; // -1: no fault planned
    int error = 0;
    bool exhausted() const { return bytes == 0; }
    size_t allow(size_t wanted) const
    {
        return bytes < 0 ? wanted : static_cast<size_t>(std::min<int64_t>(bytes, static_cast<int64_t>(wanted)));
    }
    void spend(int64_t done)
    {
        // The cap keeps the count from passing below 0, where it would read as "no fault planned".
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
        // At 1,000,000 bytes a second a call may take 20,000 bytes. The floor of 4096 applies
        // below 204,800 bytes a second, so very slow rates still make progress.
        return static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(bytesPerSecond / 50, 4096), wanted));
    }
    // Notes what a call wrote; returns when it may return at the rate.
    std::optional<Clock::time_point> spend(int64_t done)
    {
        if (done <= 0)
            return std::nullopt;
        if (fastBytes > 0) {
            fastBytes -= std::min<int64_t>(fastBytes, done);
            // The rate's clock starts when the last fast byte is spent; that call itself is not
            // delayed.
            if (fastBytes == 0)
                slowSince = Clock::now();
            return std::nullopt;
        }
        if (!slow())
            return std::nullopt;
        slowBytes += done;
        // The deadline comes from all slow bytes since slowSince, not from this call alone, so
        // time spent in the system call counts towards the wait and oversleeping does not add up.
        // The product is taken in double because int64_t nanoseconds would overflow past about 9.2
        // GB.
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
    int closeError = 0;
    std::set<uintptr_t> written; // while closeError is planned
    CallCounts counts;
};

std::mutex &planLock()
{
    static std::mutex lock;
    return lock;
}

// Callers hold planLock() for as long as they use the reference.
Plan &plan()
{
    static Plan current;
    return current;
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
    // A negative fastBytes becomes 0, since -1 would mean never slow. With 0 the writes are slow
    // at once and spend never sets slowSince, so it is set here.
    slowdown = {std::max<int64_t>(fastBytes, 0), bytesPerSecond, 0, Clock::now()};
}
void failOpenOf(const QString &path, int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().openErrors[planned::pathKey(path)] = error;
}
void failClosesOfWrittenFiles(int error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    // Only files written while this error is planned are recorded, so plan it before the write.
    plan().closeError = error;
}
void beforeOpenOf(const QString &path, std::function<void()> action)
{
    const std::lock_guard<std::mutex> lock(planLock());
    plan().openActions[planned::pathKey(path)] = std::move(action);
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
    // Also resets the call counts and forgets which files were written.
    plan() = Plan();
}
CallCounts callCounts()
{
    const std::lock_guard<std::mutex> lock(planLock());
    return plan().counts;
}

namespace planned {

// An empty result means the system call must not be made and `error` says why. Otherwise the
// caller passes on at most the returned count, then reports what moved to spend().
std::optional<size_t> allow(Call call, size_t wanted, int &error)
{
    const std::lock_guard<std::mutex> lock(planLock());
    Plan &p = plan();
    error = 0;
    switch (call) {
    case Call::Read:
        ++p.counts.reads;
        if (p.reads.exhausted())
            error = p.reads.error;
        break;
    case Call::Write:
        ++p.counts.writes;
        if (p.writes.exhausted())
            error = p.writes.error;
        break;
    case Call::KernelCopy:
        ++p.counts.kernelCopies;
        // The first cause that applies wins: a missing kernel copy hides its planned error, and a
        // read fault comes before a write fault.
        error = !p.kernelCopy              ? ENOSYS
                : p.kernelCopyError != 0   ? p.kernelCopyError
                : p.reads.exhausted()      ? p.reads.error
                : p.writes.exhausted()     ? p.writes.error
                                           : 0;
        break;
    }
    if (error != 0)
        return std::nullopt;
    // A kernel copy both reads and writes, so the smallest limit holds: 100 bytes left to read and
    // 60 to write allow 60.
    const bool reads = call != Call::Write;
    const bool writes = call != Call::Read;
    size_t allowed = reads ? p.reads.allow(wanted) : wanted;
    if (writes)
        allowed = p.slowdown.allow(p.writes.allow(allowed));
    return allowed;
}

// Charges what really moved, so a short or failed call does not use up the plan.
void spend(Call call, int64_t done)
{
    std::optional<Clock::time_point> until;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        Plan &p = plan();
        if (call != Call::Write)
            p.reads.spend(done);
        if (call != Call::Read) {
            p.writes.spend(done);
            until = p.slowdown.spend(done);
        }
    }
    // Sleeps after the lock is released, so a test can still plan or read the counts meanwhile.
    if (until)
        std::this_thread::sleep_until(*until);
}

void beforeRead()
{
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        // Copied, not moved: it runs again at the next read, and clearFaults() may drop the plan's
        // own while this one runs.
        action = plan().readAction;
    }
    if (action)
        action(); // without the lock: it may wait for the window's thread
}

void wrote(uintptr_t file)
{
    const std::lock_guard<std::mutex> lock(planLock());
    if (plan().closeError != 0)
        plan().written.insert(file);
}

int close(uintptr_t file)
{
    const std::lock_guard<std::mutex> lock(planLock());
    Plan &p = plan();
    // Erasing the entry lets a later file that gets the same descriptor or handle start as
    // unwritten.
    if (p.written.erase(file) == 0)
        return 0;
    ++p.counts.failedCloses;
    return p.closeError;
}

int open(const QByteArray &key)
{
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> lock(planLock());
        Plan &p = plan();
        ++p.counts.opens;
        if (auto found = p.openActions.find(key); found != p.openActions.end()) {
            // Taken out before it runs, so an action that opens the same path does not start
            // itself again.
            action = std::move(found->second);
            p.openActions.erase(found);
        }
    }
    if (action)
        action();
    // The error is looked up after the action, so a fault the action plans for this path already
    // meets this open. Unlike the action, the error stays for later opens.
    const std::lock_guard<std::mutex> lock(planLock());
    const Plan &p = plan();
    const auto found = p.openErrors.find(key);
    return found == p.openErrors.end() ? 0 : found->second;
}

} // namespace planned

} // namespace corvane::faults
