#include "platform/windowsfiles.h"

#include <QDir>

#include <windows.h>

namespace corvane::windows {

std::wstring systemPath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    // No data access is asked for, so a file that another handle holds
    // exclusively can still be identified; the backup flag lets folders open.
    const HANDLE handle = ::CreateFileW(systemPath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace corvane::windows
