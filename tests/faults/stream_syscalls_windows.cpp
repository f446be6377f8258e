// The Win32 calls of the streams as the fault-injection build makes them:
// each asks the plan first; a planned error number becomes the Win32 error
// that a disk or file system gives for the same cause, so the tests plan one
// table of faults for every system.
#include "planned_calls.h"
#include "stream_faults.h"
#include "stream_syscalls_windows.h"

#include "platform/filestream.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace corvane::faults {

namespace {

using planned::Call;

// ERROR_DISK_QUOTA_EXCEEDED, which mingw's headers do not name.
constexpr int kDiskQuotaExceeded = 1295;

// A hooked read or write: the system's call with the count the plan allows.
// What moved is spent from the plan; the call's last error is kept.
template <class SystemCall>
BOOL plannedCall(Call call, DWORD count, LPDWORD done, SystemCall systemCall)
{
    int failure = 0;
    const std::optional<size_t> allowed = planned::allow(call, count, failure);
    if (!allowed) {
        if (done)
            *done = 0;
        ::SetLastError(DWORD(systemErrorOf(failure)));
        return FALSE;
    }
    DWORD moved = 0;
    const BOOL ok = systemCall(DWORD(*allowed), &moved);
    const DWORD error = ::GetLastError();
    if (done)
        *done = moved;
    planned::spend(call, ok ? moved : 0);
    ::SetLastError(error);
    return ok;
}

// An open for the file's bytes. Opens for its attributes alone describe the
// file, as stat does on POSIX, and are not planned.
bool opensTheBytes(DWORD access)
{
    return access & (GENERIC_READ | GENERIC_WRITE | GENERIC_ALL | FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA);
}

} // namespace

int systemErrorOf(int error)
{
    switch (error) {
    case EIO: return ERROR_IO_DEVICE;
    case ENOSPC: return ERROR_DISK_FULL;
    case kQuotaExceeded: return kDiskQuotaExceeded;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ENODEV: return ERROR_DEV_NOT_EXIST;
    case ENXIO: return ERROR_NOT_READY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EACCES: return ERROR_ACCESS_DENIED;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EMFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    default: return ERROR_GEN_FAILURE;
    }
}

QString systemReasonOf(int error) { return systemReason(systemErrorOf(error)); }

bool hasKernelCopy() { return false; }

// The streams open the full path with backslashes.
QByteArray planned::pathKey(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toUtf8();
}

namespace sys {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile)
{
    if (opensTheBytes(access)) {
        if (const int error = planned::open(planned::pathKey(QString::fromWCharArray(path))); error != 0) {
            ::SetLastError(DWORD(systemErrorOf(error)));
            return INVALID_HANDLE_VALUE;
        }
    }
    return ::CreateFileW(path, access, sharing, security, disposition, flags, templateFile);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    planned::beforeRead();
    return plannedCall(Call::Read, count, done, [=](DWORD allowed, LPDWORD moved) {
        return ::ReadFile(file, buffer, allowed, moved, overlapped);
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped)
{
    planned::wrote(reinterpret_cast<uintptr_t>(file));
    return plannedCall(Call::Write, count, done, [=](DWORD allowed, LPDWORD moved) {
        return ::WriteFile(file, buffer, allowed, moved, overlapped);
    });
}

BOOL CloseHandle(HANDLE file)
{
    const int error = planned::close(reinterpret_cast<uintptr_t>(file));
    const BOOL closed = ::CloseHandle(file);
    if (error != 0) {
        ::SetLastError(DWORD(systemErrorOf(error)));
        return FALSE;
    }
    return closed;
}

} // namespace sys

} // namespace corvane::faults
