// Read-only file mappings on POSIX systems. A file that another program
// shortens while it is mapped would make reading the vanished pages raise
// SIGBUS; a handler maps zero pages there instead, so the reader sees zeros.
#include "platform/filemapping.h"

#include "platform/filekind_posix.h"
#include "platform/filestream.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvane {

namespace {

struct GuardedRange {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
};

constexpr int kGuardedRanges = 64;
GuardedRange guardedRanges[kGuardedRanges];
uintptr_t pageSize = 4096;
struct sigaction previousBusAction {};

void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (GuardedRange &range : guardedRanges) {
        if (address >= range.begin.load() && address < range.end.load()) {
            void *page = reinterpret_cast<void *>(address & ~(pageSize - 1));
            if (::mmap(page, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED)
                return; // the read is retried and finds zeros
        }
    }
    // Not a mapped file's page: whatever handled SIGBUS before handles it.
    if ((previousBusAction.sa_flags & SA_SIGINFO) && previousBusAction.sa_sigaction) {
        previousBusAction.sa_sigaction(signal, info, context);
    } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL);
        ::raise(SIGBUS);
    }
}

void installBusGuard()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
}

void guard(const char *data, int64_t size)
{
    installBusGuard();
    for (GuardedRange &range : guardedRanges) {
        uintptr_t free = 0;
        if (range.begin.compare_exchange_strong(free, reinterpret_cast<uintptr_t>(data))) {
            range.end.store(reinterpret_cast<uintptr_t>(data) + uintptr_t(size));
            return;
        }
    }
    // Every slot taken: this mapping goes unguarded.
}

void unguard(const char *data)
{
    for (GuardedRange &range : guardedRanges) {
        if (range.begin.load() == reinterpret_cast<uintptr_t>(data)) {
            range.end.store(0);
            range.begin.store(0);
            return;
        }
    }
}

} // namespace

FileMapping FileMapping::openRead(const QString &path, int64_t length)
{
    // Without waiting, and only a regular file: the path may have been
    // replaced by a named pipe since the file was read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw Error(cannotOpenMessage(path, systemReason(errno)));
    struct stat info {};
    QString refusal;
    if (::fstat(fd, &info) != 0)
        refusal = systemReason(errno);
    else if (!S_ISREG(info.st_mode))
        refusal = posix::notRegularReason(info.st_mode);
    if (!refusal.isEmpty()) {
        ::close(fd);
        throw Error(cannotOpenMessage(path, refusal));
    }
    FileMapping mapping;
    const int reason = mapping.map(fd, length >= 0 ? length : int64_t(info.st_size));
    ::close(fd); // the mapping keeps the file's pages
    if (reason != 0)
        throw Error(cannotOpenMessage(path, systemReason(reason)));
    return mapping;
}

FileMapping FileMapping::mapOpenFile(const FileStream &file, int64_t length)
{
    FileMapping mapping;
    if (const int reason = mapping.map(int(file.nativeHandle()), length); reason != 0)
        throw Error(cannotOpenMessage(file.path(), systemReason(reason)));
    return mapping;
}

int FileMapping::map(intptr_t file, int64_t size)
{
    if (size <= 0)
        return 0;
    void *data = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, int(file), 0);
    if (data == MAP_FAILED)
        return errno;
    data_ = static_cast<const char *>(data);
    size_ = size;
    guard(data_, size_);
    return 0;
}

void FileMapping::release()
{
    if (data_) {
        unguard(data_);
        ::munmap(const_cast<char *>(data_), size_t(size_));
    }
    data_ = nullptr;
    size_ = 0;
}

} // namespace corvane
