// The hooked system calls and the plans that make them fail. Everything runs
// on the one thread of the tests.
#include "stream_faults.h"
#include "stream_syscalls.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace corvane::faults {

namespace {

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

struct Plan {
    Budget reads;
    Budget writes;
    std::map<QByteArray, int> openErrors;
    std::map<QByteArray, std::function<void()>> openActions;
    bool kernelCopy = true;
    CallCounts counts;
};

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

} // namespace

void failReadsAfter(int64_t bytes, int error) { plan().reads = {bytes, error}; }
void failWritesAfter(int64_t bytes, int error) { plan().writes = {bytes, error}; }
void failOpenOf(const QString &path, int error) { plan().openErrors[QFile::encodeName(path)] = error; }
void beforeOpenOf(const QString &path, std::function<void()> action)
{
    plan().openActions[QFile::encodeName(path)] = std::move(action);
}
void setKernelCopyAvailable(bool available) { plan().kernelCopy = available; }
void clearFaults() { plan() = Plan(); }
CallCounts callCounts() { return plan().counts; }

namespace sys {

int open(const char *path, int flags, mode_t mode)
{
    Plan &p = plan();
    ++p.counts.opens;
    if (auto action = p.openActions.find(QByteArray(path)); action != p.openActions.end()) {
        const std::function<void()> run = std::move(action->second);
        p.openActions.erase(action);
        run();
    }
    if (auto error = p.openErrors.find(QByteArray(path)); error != p.openErrors.end())
        return static_cast<int>(failWith(error->second));
    return ::open(path, flags, mode);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    Plan &p = plan();
    ++p.counts.reads;
    if (p.reads.exhausted())
        return failWith(p.reads.error);
    const ssize_t done = ::read(fd, buffer, p.reads.allow(count));
    p.reads.spend(done);
    return done;
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    Plan &p = plan();
    ++p.counts.writes;
    if (p.writes.exhausted())
        return failWith(p.writes.error);
    const ssize_t done = ::write(fd, buffer, p.writes.allow(count));
    p.writes.spend(done);
    return done;
}

ssize_t copy_file_range(int from, loff_t *fromOffset, int to, loff_t *toOffset, size_t count, unsigned flags)
{
    Plan &p = plan();
    ++p.counts.kernelCopies;
    if (!p.kernelCopy)
        return failWith(ENOSYS);
    if (p.reads.exhausted())
        return failWith(p.reads.error);
    if (p.writes.exhausted())
        return failWith(p.writes.error);
    const ssize_t done = ::copy_file_range(from, fromOffset, to, toOffset, p.writes.allow(p.reads.allow(count)), flags);
    p.reads.spend(done);
    p.writes.spend(done);
    return done;
}

} // namespace sys

} // namespace corvane::faults
