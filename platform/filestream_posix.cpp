// File streams on POSIX systems, with the kernel's in-file copy on Linux.
#include "platform/filestream.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(CORVANE_STREAM_FAULT_HOOKS)
// The build for fault-injection tests only: the system calls below go through
// hooks that a test can make fail (tests/faults). The program never has them.
#include "stream_syscalls.h"
namespace sys = corvane::faults::sys;
#else
namespace sys {
using ::open;
using ::read;
using ::write;
#if defined(__linux__)
using ::copy_file_range;
#endif
} // namespace sys
#endif

namespace corvane {

namespace {

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

bool copyInKernel(intptr_t from, intptr_t to, int64_t &remaining, bool &unsupported)
{
#if defined(__linux__)
    while (remaining > 0) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(remaining, int64_t(1) << 30));
        const ssize_t done = sys::copy_file_range(int(from), nullptr, int(to), nullptr, chunk, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            // Not offered for this pair of files: let the buffer loop do it.
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                || errno == EBADF || errno == ETXTBSY || errno == EPERM) {
                unsupported = true;
                return false;
            }
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
                throw Error(streamWriteErrorMessage());
            throw Error(streamReadErrorMessage());
        }
        if (done == 0)
            return false; // source ended early
        remaining -= done;
    }
    return true;
#else
    (void)from; (void)to; (void)remaining;
    unsupported = true;
    return false;
#endif
}

} // namespace

QString systemReason(int errorNumber)
{
    QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

FileStream FileStream::openRead(const QString &path)
{
    const QByteArray name = nativePath(path);
    int fd = -1;
    do {
        fd = sys::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw Error(cannotOpenMessage(path, systemReason(errno)));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw Error(cannotOpenMessage(path, systemReason(EISDIR)));
    }
    return FileStream(fd, path);
}

FileStream FileStream::create(const QString &path)
{
    const QByteArray name = nativePath(path);
    int fd = -1;
    do {
        fd = sys::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw Error(cannotCreateMessage(path, systemReason(errno)));
    return FileStream(fd, path);
}

void FileStream::close()
{
    if (handle_ >= 0) {
        ::close(handle_);
        handle_ = -1;
    }
}

int64_t FileStream::size() const
{
    struct stat info {};
    if (::fstat(handle_, &info) != 0)
        throw Error(streamReadErrorMessage());
    return static_cast<int64_t>(info.st_size);
}

void FileStream::seek(int64_t position)
{
    if (::lseek(handle_, static_cast<off_t>(position), SEEK_SET) < 0)
        throw Error(streamReadErrorMessage());
    position_ = position;
}

int64_t FileStream::read(char *buffer, int64_t count)
{
    for (;;) {
        const ssize_t done = sys::read(handle_, buffer, static_cast<size_t>(count));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw Error(streamReadErrorMessage());
        }
        position_ += done;
        return done;
    }
}

void FileStream::write(const char *buffer, int64_t count)
{
    while (count > 0) {
        const ssize_t done = sys::write(handle_, buffer, static_cast<size_t>(count));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw Error(streamWriteErrorMessage());
        }
        if (done == 0)
            throw Error(streamWriteErrorMessage());
        buffer += done;
        count -= done;
        position_ += done;
    }
}

void FileStream::copyFrom(FileStream &source, int64_t count)
{
    if (count <= 0)
        return;
    int64_t remaining = count;
    bool unsupported = false;
    const int64_t sourceStart = source.position_;
    const int64_t targetStart = position_;
    const bool done = copyInKernel(source.handle_, handle_, remaining, unsupported);
    source.position_ = sourceStart + (count - remaining);
    position_ = targetStart + (count - remaining);
    if (done)
        return;
    if (!unsupported)
        throw Error(streamReadErrorMessage());
    copyThroughBuffer(source, remaining);
}

bool fileExists(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool deleteFile(const QString &path)
{
    return ::unlink(nativePath(path).constData()) == 0;
}

bool sameExistingFile(const QString &a, const QString &b)
{
    struct stat first {}, second {};
    if (::stat(nativePath(a).constData(), &first) != 0 || ::stat(nativePath(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace corvane
