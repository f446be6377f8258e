// File streams on POSIX systems, with the kernel's in-file copy on Linux.
#include "platform/filestream.h"

#include "platform/filekind_posix.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(CORVANE_STREAM_FAULT_HOOKS)
// The build for fault-injection tests only: the system calls below go through
// hooks that a test can make fail (tests/faults). The program never has them.
#include "stream_syscalls_posix.h"
namespace sys = corvane::faults::sys;
#else
namespace sys {
using ::open;
using ::pread;
using ::read;
using ::write;
using ::close;
#if defined(__linux__)
using ::copy_file_range;
#endif
} // namespace sys
#endif

namespace corvane {

namespace {

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// Opens without waiting: opening a named pipe that has no writer (or, for
// writing, no reader) would otherwise block, and with it the window.
int openWithoutWaiting(const QByteArray &name, int flags)
{
    int fd = -1;
    do {
        fd = sys::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Why an open failed: what the path names when that is neither a regular
// file nor a folder (a socket cannot be opened at all, a pipe without a
// reader refuses a writer), else the system's reason.
QString openFailureReason(const QByteArray &name, int error)
{
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return posix::notRegularReason(info.st_mode);
    return systemReason(error);
}

// Copies wait for the disk as usual once the file is known to be a file.
bool waitsAgain(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// What stands at the path, links followed; nothing when there is nothing.
std::optional<struct stat> statOf(const QByteArray &name)
{
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// Why an opened descriptor may not be used, checked on what was opened (the
// path may name something else by now); empty when it may. For writing, the
// file must be held by nobody; for reading, by no writer.
QString refusalOfOpened(int fd, Hold hold, struct stat &info)
{
    if (::fstat(fd, &info) != 0)
        return systemReason(errno);
    if (!S_ISREG(info.st_mode))
        return posix::notRegularReason(info.st_mode);
    const FileIdentity identity = posix::identityOf(info);
    if (isHeldAgainst(identity, hold))
        return fileInUseReason();
    return QString();
}

// Copies in the kernel as far as it goes (copy_file_range: reflinks where
// the file system shares blocks) and returns how many bytes are left. A
// failure of either file, or a pair of files the kernel does not copy
// between, leaves the rest to the buffer loop: its reads and writes tell
// which side failed, whatever the error number.
int64_t copyInKernel(int from, int to, int64_t count)
{
#if defined(__linux__)
    int64_t remaining = count;
    while (remaining > 0) {
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(remaining, int64_t(1) << 30));
        const ssize_t done = sys::copy_file_range(from, nullptr, to, nullptr, chunk, 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) // failed, not offered, or the source ended early
            break;
        remaining -= done;
    }
    return remaining;
#else
    (void)from; (void)to;
    return count;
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
    // Something that is no file is not even opened: opening some devices
    // acts on them.
    if (const auto found = statOf(name); found && !S_ISREG(found->st_mode))
        throw Error(cannotOpenMessage(path, posix::notRegularReason(found->st_mode)));
    const int fd = openWithoutWaiting(name, O_RDONLY);
    if (fd < 0)
        throw Error(cannotOpenMessage(path, openFailureReason(name, errno)));
    struct stat info {};
    QString refusal = refusalOfOpened(fd, Hold::Reading, info);
    if (refusal.isEmpty() && !waitsAgain(fd))
        refusal = systemReason(errno);
    if (!refusal.isEmpty()) {
        ::close(fd);
        throw Error(cannotOpenMessage(path, refusal));
    }
    return FileStream(FileHandle(fd), path, FileClaim(posix::identityOf(info), Hold::Reading));
}

FileStream FileStream::openReadToKeep(const QString &path)
{
    FileStream stream = openRead(path);
    stream.claim_.release();
    return stream;
}

namespace {

FileState stateOf(const struct stat &info)
{
    return FileState{posix::identityOf(info), static_cast<int64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

} // namespace

FileState FileStream::state() const
{
    struct stat info {};
    if (::fstat(handle_.native(), &info) != 0)
        throw Error(streamReadErrorMessage());
    return stateOf(info);
}

FileStream FileStream::reopened() const
{
    const FileIdentity identity = state().identity;
    if (isHeldAgainst(identity, Hold::Reading))
        throw Error(cannotOpenMessage(path_, fileInUseReason()));
    const int fd = ::fcntl(handle_.native(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw Error(cannotOpenMessage(path_, systemReason(errno)));
    return FileStream(FileHandle(fd), path_, FileClaim(identity, Hold::Reading));
}

std::optional<FileState> fileStateAt(const QString &path)
{
    const auto found = path.isEmpty() ? std::nullopt : statOf(nativePath(path));
    if (!found || !S_ISREG(found->st_mode))
        return std::nullopt;
    return stateOf(*found);
}

FileStream FileStream::create(const QString &path)
{
    const QByteArray name = nativePath(path);
    if (const auto found = statOf(name); found && !S_ISREG(found->st_mode))
        throw Error(cannotCreateMessage(path, posix::notRegularReason(found->st_mode)));
    // Not emptied at the open: only once it is known to be a file that no
    // operation holds.
    const int fd = openWithoutWaiting(name, O_WRONLY | O_CREAT);
    if (fd < 0)
        throw Error(cannotCreateMessage(path, openFailureReason(name, errno)));
    struct stat info {};
    QString refusal = refusalOfOpened(fd, Hold::Writing, info);
    // A file that is empty already is not truncated: on ext4 a truncation to
    // zero makes the close flush the whole new content to the disk at once,
    // which stalls the window for a long moment after each part or target.
    if (refusal.isEmpty() && ((info.st_size != 0 && ::ftruncate(fd, 0) != 0) || !waitsAgain(fd)))
        refusal = systemReason(errno);
    if (!refusal.isEmpty()) {
        ::close(fd);
        throw Error(cannotCreateMessage(path, refusal));
    }
    return FileStream(FileHandle(fd), path, FileClaim(posix::identityOf(info), Hold::Writing), true);
}

std::optional<FileStream> FileStream::createExclusively(const QString &path, const QString &namedFor)
{
    const QByteArray name = nativePath(path);
    // O_EXCL makes the file only where no name stands, links included.
    const int fd = openWithoutWaiting(name, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        throw Error(cannotCreateMessage(namedFor, openFailureReason(name, errno)));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !waitsAgain(fd)) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.constData());
        throw Error(cannotCreateMessage(namedFor, systemReason(error)));
    }
    return FileStream(FileHandle(fd), path, FileClaim(posix::identityOf(info), Hold::Writing), true);
}

void FileStream::closeHandle()
{
    if (!handle_.valid())
        return;
    // The descriptor is gone whatever close() answers (even EINTR on
    // Linux), but a written file's last bytes may be lost with it.
    if (sys::close(handle_.release()) != 0 && written_)
        throw Error(streamWriteErrorMessage());
}

int64_t FileStream::size() const
{
    struct stat info {};
    if (::fstat(handle_.native(), &info) != 0)
        throw Error(streamReadErrorMessage());
    return static_cast<int64_t>(info.st_size);
}

void FileStream::seek(int64_t position)
{
    if (::lseek(handle_.native(), static_cast<off_t>(position), SEEK_SET) < 0)
        throw Error(streamReadErrorMessage());
    position_ = position;
}

int64_t FileStream::read(char *buffer, int64_t count)
{
    for (;;) {
        const ssize_t done = sys::read(handle_.native(), buffer, static_cast<size_t>(count));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw Error(streamReadErrorMessage());
        }
        position_ += done;
        return done;
    }
}

int64_t FileStream::readAt(char *buffer, int64_t count, int64_t offset) const
{
    for (;;) {
        const ssize_t done = sys::pread(handle_.native(), buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            throw Error(streamReadErrorMessage());
        }
        return done;
    }
}

void FileStream::write(const char *buffer, int64_t count)
{
    while (count > 0) {
        const ssize_t done = sys::write(handle_.native(), buffer, static_cast<size_t>(count));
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
    const int64_t remaining = copyInKernel(source.handle_.native(), handle_.native(), count);
    source.position_ += count - remaining;
    position_ += count - remaining;
    if (remaining > 0)
        copyThroughBuffer(source, remaining);
}

bool fileExists(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<int64_t> regularFileSize(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto found = statOf(nativePath(path));
    if (!found || !S_ISREG(found->st_mode))
        return std::nullopt;
    return static_cast<int64_t>(found->st_size);
}

bool isRegularFile(const QString &path) { return regularFileSize(path).has_value(); }

bool deleteFile(const QString &path)
{
    const QByteArray name = nativePath(path);
    // Deleting a held file would take it from under the operation that holds it.
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && isHeld(posix::identityOf(info)))
        return false;
    return ::unlink(name.constData()) == 0;
}

void refuseIfNotReadable(const QString &path)
{
    const auto found = statOf(nativePath(path));
    if (!found)
        return;
    if (!S_ISREG(found->st_mode))
        throw Error(cannotOpenMessage(path, posix::notRegularReason(found->st_mode)));
    if (isHeldForWriting(posix::identityOf(*found)))
        throw Error(cannotOpenMessage(path, fileInUseReason()));
}

void refuseIfNotReplaceable(const QString &path)
{
    struct stat info {};
    if (::lstat(nativePath(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    if (!S_ISREG(info.st_mode))
        throw Error(cannotCreateMessage(path, posix::notRegularReason(info.st_mode)));
    if (isHeld(posix::identityOf(info)))
        throw Error(cannotCreateMessage(path, fileInUseReason()));
}

bool sameExistingFile(const QString &a, const QString &b)
{
    struct stat first {}, second {};
    if (::stat(nativePath(a).constData(), &first) != 0 || ::stat(nativePath(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void renameReplacing(const QString &from, const QString &to)
{
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
        throw Error(cannotCreateMessage(to, systemReason(errno)));
}

bool renameIfFree(const QString &from, const QString &to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        throw Error(cannotCreateMessage(to, systemReason(errno)));
#endif
    // A file system without that rename: a second name, made only where
    // none stands, then the first one goes.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor links (FAT): looked at, then renamed.
    struct stat info {};
    if (::lstat(target.constData(), &info) == 0)
        return false;
    renameReplacing(from, to);
    return true;
}

bool allowOpenFiles(int64_t count)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    // Room for the toolkit's own descriptors beside the files.
    const rlim_t wanted = static_cast<rlim_t>(std::max<int64_t>(count, 0)) + 256;
    if (limit.rlim_cur >= wanted)
        return true;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

} // namespace corvane
