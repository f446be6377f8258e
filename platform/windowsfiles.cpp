#include "platform/windowsfiles.h"

#include "platform/filekinds.h"
#include "platform/filestream.h"
#include "platform/windowsnames.h"
#include "platform/windowsstreamcalls.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

#include <winioctl.h>

namespace corvane::windows {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 63;

// The path as the system resolves it: relative parts and the drive's
// current folder filled in, and a reserved device name ("C:\x\NUL") turned
// into the device's own path ("\\.\NUL"). Paths in "\\?\" form stay as they are.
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

// The reparse record of what stands at the path, read from the entry itself
// (a link is opened as itself, never followed); empty when there is none.
QByteArray reparseDataOf(const QString &path)
{
    const OwnedHandle entry(::CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    if (!entry.valid())
        return QByteArray();
    QByteArray data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE, '\0');
    DWORD returned = 0;
    if (!::DeviceIoControl(entry.handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), DWORD(data.size()),
                           &returned, nullptr))
        return QByteArray();
    data.truncate(int(returned));
    return data;
}

// The names below a full path's root, one for each entry it passes through.
QStringList namesBelowRoot(const QString &full, int root)
{
    return full.mid(root).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The path of the root and the first `count` names below it.
QString entryPath(const QString &full, int root, const QStringList &names, int count)
{
    QString entry = full.left(root);
    for (int i = 0; i < count; ++i) {
        if (!entry.endsWith(QLatin1Char('\\')))
            entry += QLatin1Char('\\');
        entry += names[i];
    }
    return entry;
}

} // namespace

std::wstring systemPath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString folderReason() { return systemReason(ERROR_ACCESS_DENIED); }

// Walks the path from its root, entry by entry, as the system does when it
// opens it; each link met is read and what it names takes its place. Only
// attributes and link records are read, so nothing the path leads to is
// opened: a link to a pipe is refused without connecting to the pipe.
PathFacts inspect(const QString &path, Links links)
{
    PathFacts facts;
    if (path.isEmpty())
        return facts;
    QString current = fullPathOf(path);
    if (current.isEmpty())
        current = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        facts.finalPath = current;
        if (const QString reason = deviceReasonOfName(current); !reason.isEmpty()) {
            facts.reason = reason;
            facts.device = true;
            return facts;
        }
        const int root = rootLength(current);
        if (root == 0)
            return facts; // nothing to walk: opening it tells
        const QStringList names = namesBelowRoot(current, root);
        // The root itself is the last entry of a path that is only a root.
        const int last = std::max<int>(int(names.size()), 1);
        QString next;
        for (int count = 1; count <= last && next.isEmpty(); ++count) {
            const QString entry = entryPath(current, root, names, std::min<int>(count, int(names.size())));
            const bool atEnd = count == last;
            const DWORD attributes = ::GetFileAttributesW(systemPath(entry).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                const DWORD error = ::GetLastError();
                // Missing, or not to be looked at: opening it tells. A
                // folder that may be passed but not looked at is passed.
                if (atEnd || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                    return facts;
                continue;
            }
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                const QByteArray record = reparseDataOf(entry);
                const uint32_t tag = reparseTagOf(record);
                if (tag == kSocketTag) {
                    facts.exists = atEnd;
                    facts.reason = atEnd ? socketReason() : QString();
                    return facts;
                }
                if (namesAnotherPath(tag) && !(atEnd && links == Links::Themselves)) {
                    const auto link = linkTargetOf(record);
                    if (!link) {
                        // A kind of link this layer cannot read: the system
                        // follows it when the path is opened.
                        facts.openAsItself = false;
                        return facts;
                    }
                    // What the link names, then the rest of the path.
                    next = linkTargetPath(entry, link->target, link->relative);
                    for (int rest = count; rest < names.size(); ++rest) {
                        if (!next.endsWith(QLatin1Char('\\')))
                            next += QLatin1Char('\\');
                        next += names[rest];
                    }
                    continue;
                }
                if (atEnd) {
                    facts.reparsePoint = true;
                    facts.openAsItself = namesAnotherPath(tag);
                }
            }
            if (atEnd) {
                facts.exists = true;
                // A link taken as itself is no folder to refuse.
                facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(facts.reparsePoint && facts.openAsItself);
                if (facts.folder)
                    facts.reason = folderReason();
                return facts;
            }
            // A file in the middle of a path: there is nothing beyond it.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return facts;
        }
        current = next;
    }
    facts.reason = systemReason(ERROR_CANT_RESOLVE_FILENAME);
    return facts;
}

HANDLE openInspected(const PathFacts &facts, DWORD access, DWORD sharing, DWORD disposition, DWORD flags)
{
    if (facts.openAsItself)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    OwnedHandle handle(sys::CreateFileW(systemPath(facts.finalPath).c_str(), access, sharing, nullptr, disposition,
                                        flags, nullptr));
    if (!handle.valid() || !facts.openAsItself || facts.reparsePoint)
        return handle.release();
    // A link made at the path since it was looked at is not followed.
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle.handle, FileBasicInfo, &basic, sizeof basic)
        && (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ::CloseHandle(handle.release());
        ::SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        return INVALID_HANDLE_VALUE;
    }
    return handle.release();
}

// The 128-bit file id where the file system gives one (ReFS, NTFS), else
// the 64-bit file index. One file system always answers the same way, so
// two handles to one file always agree.
std::optional<FileFacts> factsOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    FileFacts facts;
    facts.attributes = info.dwFileAttributes;
    facts.size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    facts.lastWritten =
        int64_t((uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        facts.changed = basic.ChangeTime.QuadPart;
    FILE_ID_INFO id{};
    std::optional<FileIdentity> identity;
    if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id))
        identity = identityFromFileId(id.VolumeSerialNumber, id.FileId.Identifier);
    facts.identity = identity ? *identity
                              : identityFromFileIndex(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return facts;
}

QString refusalOfOpened(HANDLE handle, Hold hold, FileFacts &facts)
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
    const auto found = factsOf(handle);
    if (!found)
        return systemReason(int(::GetLastError()));
    facts = *found;
    if (facts.attributes & FILE_ATTRIBUTE_DIRECTORY)
        return folderReason();
    if (isHeldAgainst(facts.identity, hold))
        return fileInUseReason();
    return QString();
}

QString openFailureReason(const QString &path, DWORD error, Hold hold)
{
    // The program's own streams share nothing with a writer, so a file that a
    // running split or join holds meets the open as a sharing violation.
    if (error == ERROR_SHARING_VIOLATION) {
        if (const auto facts = describe(path, Links::Followed); facts && isHeldAgainst(facts->identity, hold))
            return fileInUseReason();
    }
    return systemReason(int(error));
}

HANDLE openExistingForReading(const QString &path, DWORD sharing, DWORD flags, FileFacts &facts)
{
    // A device or pipe is not even opened, a folder not tried.
    const PathFacts found = inspect(path, Links::Followed);
    if (!found.reason.isEmpty())
        throw Error(cannotOpenMessage(path, found.reason));
    OwnedHandle handle(openInspected(found, GENERIC_READ, sharing, OPEN_EXISTING, flags));
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        throw Error(cannotOpenMessage(path, openFailureReason(path, error, Hold::Reading)));
    }
    if (const QString refusal = refusalOfOpened(handle.handle, Hold::Reading, facts); !refusal.isEmpty())
        throw Error(cannotOpenMessage(path, refusal));
    return handle.release();
}

std::optional<FileFacts> describe(const PathFacts &found)
{
    if (!found.exists || (!found.reason.isEmpty() && !found.folder))
        return std::nullopt;
    // Only the attributes are asked for, so no sharing mode stands in the
    // way; the backup flag lets folders open.
    const OwnedHandle handle(openInspected(found, FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS));
    if (!handle.valid() || ::GetFileType(handle.handle) != FILE_TYPE_DISK)
        return std::nullopt;
    return factsOf(handle.handle);
}

} // namespace corvane::windows
