#include "platform/windowsnames.h"

#include "platform/filekinds.h"

#include <QStringList>
#include <cstring>

namespace corvane::windows {

namespace {

bool is(const QString &text, const char *name) { return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

QString backslashed(QString path) { return path.replace(QLatin1Char('/'), QLatin1Char('\\')); }

// "\\.\", "\\?\" and the system's own "\??\" lead into the namespace of
// devices, where no name is translated.
bool startsInDeviceSpace(const QString &path)
{
    return path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("\\\\?\\"))
        || path.startsWith(QLatin1String("\\??\\"));
}

// The names that stand for a character device in every folder.
bool isReservedDeviceName(const QString &name)
{
    for (const char *fixed : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (is(name, fixed))
            return true;
    }
    const QString port = name.left(3);
    return name.size() == 4 && (is(port, "COM") || is(port, "LPT")) && name[3].isDigit();
}

bool isDrive(const QString &name) { return name.size() == 2 && name[0].isLetter() && name[1] == QLatin1Char(':'); }

// The pipes' and mailslots' own file systems, by the name that leads into
// them; neither holds files.
QString systemFolderReason(const QString &name, const char *pipes, const char *mailslots)
{
    if (is(name, pipes))
        return namedPipeReason();
    if (is(name, mailslots))
        return notRegularFileReason();
    return QString();
}

// A share of a server: "pipe" and "mailslot" are the system's, not folders.
QString shareReason(const QStringList &parts, int shareAt)
{
    return parts.size() > shareAt ? systemFolderReason(parts[shareAt], "pipe", "mailslot") : QString();
}

// Inside "\\?\GLOBALROOT": the system's own object names.
QString globalRootReason(const QStringList &parts)
{
    if (parts.isEmpty())
        return notRegularFileReason();
    // "??", "GLOBAL??" and "DosDevices" are the "\\?\" namespace again.
    if (is(parts[0], "??") || is(parts[0], "GLOBAL??") || is(parts[0], "DosDevices"))
        return deviceReasonOfName(QStringLiteral("\\\\?\\") + parts.mid(1).join(QLatin1Char('\\')));
    if (!is(parts[0], "Device"))
        return notRegularFileReason();
    if (parts.size() < 2)
        return notRegularFileReason();
    const QString &device = parts[1];
    if (QString reason = systemFolderReason(device, "NamedPipe", "Mailslot"); !reason.isEmpty())
        return reason;
    // The redirectors of shares on other machines: "Mup\server\share".
    if (is(device, "Mup") || is(device, "LanmanRedirector")) {
        int server = 2;
        while (server < parts.size() && parts[server].startsWith(QLatin1Char(';')))
            ++server;
        return shareReason(parts, server + 1);
    }
    // A device alone is no file; a path inside one names a file or folder.
    return parts.size() < 3 ? notRegularFileReason() : QString();
}

// The components after a prefix; a final separator leaves an empty one, so
// "C:" (the volume) and "C:\" (its root folder) differ.
QStringList componentsOf(const QString &path) { return path.split(QLatin1Char('\\')); }

} // namespace

QString deviceReasonOfName(const QString &fullPath)
{
    const QString path = backslashed(fullPath);
    if (startsInDeviceSpace(path)) {
        const QStringList parts = componentsOf(path.mid(4));
        if (parts.isEmpty())
            return notRegularFileReason();
        const QString &first = parts[0];
        if (QString reason = systemFolderReason(first, "pipe", "mailslot"); !reason.isEmpty())
            return reason;
        if (is(first, "UNC"))
            return shareReason(parts, 2);
        if (is(first, "GLOBALROOT"))
            return globalRootReason(parts.mid(1));
        if (isReservedDeviceName(first))
            return characterDeviceReason();
        // A device alone ("\\.\C:", "\\.\PhysicalDrive0") is no file; a path
        // inside one ("\\?\C:\x", "\\.\Volume{...}\x") names a file or folder.
        return parts.size() < 2 ? notRegularFileReason() : QString();
    }
    if (path.startsWith(QLatin1String("\\\\")))
        return shareReason(componentsOf(path.mid(2)), 1);
    return QString();
}

int rootLength(const QString &fullPath)
{
    const QString path = backslashed(fullPath);
    // The end of the root after `count` more components from `from`.
    const auto after = [&](int from, int count) {
        int at = from;
        for (int i = 0; i < count; ++i) {
            const int separator = path.indexOf(QLatin1Char('\\'), at);
            if (separator < 0)
                return i == count - 1 && at < path.size() ? int(path.size()) : 0;
            if (separator == at)
                return 0; // an empty component
            at = separator + 1;
        }
        return at;
    };
    if (path.size() >= 3 && isDrive(path.left(2)) && path[2] == QLatin1Char('\\'))
        return 3;
    if (!deviceReasonOfName(path).isEmpty())
        return 0;
    if (startsInDeviceSpace(path)) {
        const QStringList parts = componentsOf(path.mid(4));
        if (is(parts[0], "UNC"))
            return after(4, 3);
        if (is(parts[0], "GLOBALROOT"))
            return after(4, 3);
        return after(4, 1);
    }
    if (path.startsWith(QLatin1String("\\\\")))
        return after(2, 2);
    return 0;
}

QString linkTargetPath(const QString &linkPath, const QString &target, bool relative)
{
    QString path;
    if (relative) {
        const QString link = backslashed(linkPath);
        path = link.left(link.lastIndexOf(QLatin1Char('\\')) + 1) + backslashed(target);
        // A folder of the link in the ordinary form becomes literal.
        if (path.size() >= 3 && isDrive(path.left(2)))
            path.prepend(QLatin1String("\\\\?\\"));
        else if (path.startsWith(QLatin1String("\\\\")) && !startsInDeviceSpace(path))
            path = QStringLiteral("\\\\?\\UNC\\") + path.mid(2);
    } else {
        path = backslashed(target);
        if (path.startsWith(QLatin1String("\\??\\")) || path.startsWith(QLatin1String("\\\\?\\")))
            path = QStringLiteral("\\\\?\\") + path.mid(4);
        else if (path.size() >= 3 && isDrive(path.left(2)))
            path.prepend(QLatin1String("\\\\?\\"));
        else if (path.startsWith(QLatin1Char('\\')))
            path.prepend(QLatin1String("\\\\?\\GLOBALROOT"));
    }
    // "." and ".." by the text, below the root.
    const int root = rootLength(path);
    if (root == 0)
        return path;
    QStringList kept;
    for (const QString &part : path.mid(root).split(QLatin1Char('\\'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return path.left(root) + kept.join(QLatin1Char('\\'));
}

uint32_t reparseTagOf(const QByteArray &reparseData)
{
    if (reparseData.size() < 4)
        return 0;
    uint32_t tag = 0;
    for (int i = 3; i >= 0; --i)
        tag = (tag << 8) | uint8_t(reparseData[i]);
    return tag;
}

std::optional<LinkTarget> linkTargetOf(const QByteArray &reparseData)
{
    const auto word = [&](int at) { return int(uint8_t(reparseData[at])) | int(uint8_t(reparseData[at + 1])) << 8; };
    // Tag (4 bytes), data length (2), reserved (2), then the name offsets
    // and lengths in bytes (2 each), a link's flags (4) and the names.
    const uint32_t tag = reparseTagOf(reparseData);
    if ((tag != kSymbolicLinkTag && tag != kJunctionTag) || reparseData.size() < 16)
        return std::nullopt;
    const bool symbolicLink = tag == kSymbolicLinkTag;
    const int names = symbolicLink ? 20 : 16;
    const int offset = word(8);
    const int length = word(10);
    if (reparseData.size() < names || length % 2 != 0 || names + offset + length > reparseData.size())
        return std::nullopt;
    LinkTarget link;
    link.target.reserve(length / 2);
    for (int at = names + offset; at < names + offset + length; at += 2)
        link.target.append(QChar(char16_t(word(at))));
    if (symbolicLink)
        link.relative = (uint8_t(reparseData[16]) & 1) != 0; // SYMLINK_FLAG_RELATIVE
    return link;
}

std::optional<FileIdentity> identityFromFileId(uint64_t volumeSerial, const unsigned char (&fileId)[16])
{
    // The id's bytes in the order the system stores them, lowest first.
    uint64_t low = 0, high = 0;
    for (int i = 7; i >= 0; --i) {
        low = (low << 8) | fileId[i];
        high = (high << 8) | fileId[8 + i];
    }
    const bool none = (low == 0 && high == 0) || (low == ~uint64_t(0) && high == ~uint64_t(0));
    return none ? std::nullopt : std::optional<FileIdentity>(FileIdentity{volumeSerial, low, high});
}

FileIdentity identityFromFileIndex(uint32_t volumeSerial, uint32_t indexHigh, uint32_t indexLow)
{
    return FileIdentity{volumeSerial, (uint64_t(indexHigh) << 32) | indexLow, 0};
}

} // namespace corvane::windows
