#include "platform/windowsfiles.h"

#include "platform/filekinds.h"
#include "platform/filestream.h"

#include <QDir>
#include <QStringList>

namespace corvane::windows {

namespace {

// The path as the system resolves it: relative parts and the drive's
// current folder filled in, and a reserved device name ("C:\x\NUL") turned
// into the device's own path ("\\.\NUL").
QString fullPathOf(const QString &path)
{
    const std::wstring name = systemPath(path);
    const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return QString();
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return QString();
    full.resize(length);
    return QString::fromStdWString(full);
}

// The names that stand for a character device in every folder.
bool isReservedDeviceName(const QString &name)
{
    static const QStringList fixed{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(name, Qt::CaseInsensitive))
        return true;
    const QString port = name.left(3).toUpper();
    return name.size() == 4 && (port == QLatin1String("COM") || port == QLatin1String("LPT")) && name[3].isDigit();
}

// The reparse tag of what stands at the path (a link, a socket...).
DWORD reparseTagOf(const QString &path)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(systemPath(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(search);
    return found.dwReserved0;
}

} // namespace

std::wstring systemPath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString deviceReason(const QString &path)
{
    const QString full = fullPathOf(path);
    // Paths in the device namespace: "\\.\name\..." and "\\?\name\...".
    const bool deviceSpace = full.startsWith(QLatin1String("\\\\.\\")) || full.startsWith(QLatin1String("\\\\?\\"));
    if (deviceSpace) {
        const QString rest = full.mid(4);
        const int separator = rest.indexOf(QLatin1Char('\\'));
        const QString device = rest.left(separator);
        if (device.compare(QLatin1String("pipe"), Qt::CaseInsensitive) == 0)
            return namedPipeReason();
        if (isReservedDeviceName(device))
            return characterDeviceReason();
        // A path inside a device ("\\?\C:\x", "\\.\Volume{...}\x") names a
        // file or folder as any other path does; a device alone is no file.
        return separator < 0 ? notRegularFileReason() : QString();
    }
    // A pipe on another machine: "\\server\pipe\name".
    if (full.startsWith(QLatin1String("\\\\"))) {
        const QStringList parts = full.mid(2).split(QLatin1Char('\\'));
        if (parts.size() >= 2 && parts[1].compare(QLatin1String("pipe"), Qt::CaseInsensitive) == 0)
            return namedPipeReason();
    }
    return QString();
}

QString folderReason() { return systemReason(ERROR_ACCESS_DENIED); }

QString notRegularReason(const QString &path, Links links)
{
    if (QString reason = deviceReason(path); !reason.isEmpty())
        return reason;
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return QString();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        const DWORD tag = reparseTagOf(path);
        if (tag == IO_REPARSE_TAG_AF_UNIX)
            return socketReason();
        if (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT) {
            if (links == Links::Themselves)
                return QString();
            const auto named = describe(path, Links::Followed);
            return named && (named->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? folderReason() : QString();
        }
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folderReason() : QString();
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return FileIdentity{info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

int64_t sizeOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
}

QString refusalOfOpened(HANDLE handle, Hold hold, BY_HANDLE_FILE_INFORMATION &info)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return characterDeviceReason();
    case FILE_TYPE_PIPE:
        return namedPipeReason();
    default:
        return notRegularFileReason();
    }
    if (!::GetFileInformationByHandle(handle, &info))
        return systemReason(int(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return folderReason();
    const FileIdentity identity = identityOf(info);
    if (isHeldAgainst(identity, hold))
        return fileInUseReason();
    return QString();
}

QString openFailureReason(const QString &path, DWORD error, Hold hold)
{
    // The program's own streams share nothing with a writer, so a file that a
    // running split or join holds meets the open as a sharing violation.
    if (error == ERROR_SHARING_VIOLATION) {
        if (const auto info = describe(path, Links::Followed)) {
            const FileIdentity identity = identityOf(*info);
            if (isHeldAgainst(identity, hold))
                return fileInUseReason();
        }
    }
    return systemReason(int(error));
}

HANDLE openExistingForReading(const QString &path, DWORD sharing, DWORD flags, BY_HANDLE_FILE_INFORMATION &info)
{
    // A device or pipe is not even opened, a folder not tried.
    if (const QString refusal = notRegularReason(path, Links::Followed); !refusal.isEmpty())
        throw Error(cannotOpenMessage(path, refusal));
    OwnedHandle handle(
        ::CreateFileW(systemPath(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        throw Error(cannotOpenMessage(path, openFailureReason(path, error, Hold::Reading)));
    }
    if (const QString refusal = refusalOfOpened(handle.handle, Hold::Reading, info); !refusal.isEmpty())
        throw Error(cannotOpenMessage(path, refusal));
    return handle.release();
}

std::optional<BY_HANDLE_FILE_INFORMATION> describe(const QString &path, Links links)
{
    if (path.isEmpty() || !deviceReason(path).isEmpty())
        return std::nullopt;
    // No access to the bytes is asked for, so no sharing mode stands in the
    // way; the backup flag lets folders open.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::Themselves ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const OwnedHandle handle(::CreateFileW(systemPath(path).c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, flags, nullptr));
    if (!handle.valid() || ::GetFileType(handle.handle) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.handle, &info))
        return std::nullopt;
    return info;
}

} // namespace corvane::windows
