// The POSIX system calls of the streams as the fault-injection build makes
// them: each asks the plan first; a planned error is the errno it sets.
#include "planned_calls.h"
#include "stream_faults.h"
#include "stream_syscalls_posix.h"

#include "platform/filestream.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::faults {

namespace {

using planned::Call;

// A hooked call that moves bytes: `call` makes the system's call with the
// count the plan allows. What moved is spent from the plan; the call's errno
// is kept.
template <class Call_>
ssize_t plannedCall(Call call, size_t count, Call_ systemCall)
{
    int failure = 0;
    const std::optional<size_t> allowed = planned::allow(call, count, failure);
    if (!allowed) {
        errno = failure;
        return -1;
    }
    const ssize_t done = systemCall(*allowed);
    const int error = errno;
    planned::spend(call, done > 0 ? done : 0);
    errno = error;
    return done;
}

} // namespace

int systemErrorOf(int error) { return error; }

QString systemReasonOf(int error) { return systemReason(systemErrorOf(error)); }

bool hasKernelCopy()
{
#if defined(__linux__)
    return true;
#else
    return false;
#endif
}

QByteArray planned::pathKey(const QString &path) { return QFile::encodeName(path); }

namespace sys {

int open(const char *path, int flags, mode_t mode)
{
    if (const int error = planned::open(QByteArray(path)); error != 0) {
        errno = error;
        return -1;
    }
    return ::open(path, flags, mode);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    planned::beforeRead();
    return plannedCall(Call::Read, count, [=](size_t allowed) { return ::read(fd, buffer, allowed); });
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    planned::beforeRead();
    return plannedCall(Call::Read, count, [=](size_t allowed) { return ::pread(fd, buffer, allowed, offset); });
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    planned::wrote(uintptr_t(fd));
    return plannedCall(Call::Write, count, [=](size_t allowed) { return ::write(fd, buffer, allowed); });
}

int close(int fd)
{
    const int error = planned::close(uintptr_t(fd));
    const int closed = ::close(fd);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return closed;
}

ssize_t copy_file_range(int from, loff_t *fromOffset, int to, loff_t *toOffset, size_t count, unsigned flags)
{
    planned::wrote(uintptr_t(to));
    return plannedCall(Call::KernelCopy, count, [=](size_t allowed) {
        return ::copy_file_range(from, fromOffset, to, toOffset, allowed, flags);
    });
}

} // namespace sys

} // namespace corvane::faults
