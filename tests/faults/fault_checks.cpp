#include "fault_checks.h"

#include "platform/system.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace corvane::test {

namespace {

// Each descriptor's number and what it is open on. The toolkit's own event
// descriptors (eventfd, inotify, timers: "anon_inode:") and the devices its
// threads open for a moment (/dev/null) come and go under load and are left
// out; the program's streams refuse devices, so a device cannot be one of
// theirs. Files, pipes and sockets count. Windows has no such list (under
// wine the path would name wine's own descriptors): none are counted there.
QList<QPair<QString, QString>> descriptors()
{
    if (kWindowsBuild)
        return {};
    const QDir fds(QStringLiteral("/proc/self/fd"));
    QList<QPair<QString, QString>> open;
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (!target.contains(QStringLiteral("anon_inode:")) && !target.startsWith(QStringLiteral("/dev/")))
            open.append({fd, target});
    }
    return open;
}

} // namespace

int openDescriptorCount() { return int(descriptors().size()); }

QStringList openDescriptorTargets()
{
    QStringList described;
    for (const auto &[fd, target] : descriptors())
        described << fd + QStringLiteral(" -> ") + target;
    return described;
}

namespace {

// Windows tells a held file by its sharing mode: the program's streams share
// nothing with a writer, so a file that one of them still holds cannot be
// opened for writing.
QStringList filesRefusingAWriterIn(const QString &folder)
{
    QStringList held;
    for (QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadWrite))
            held << QDir::toNativeSeparators(file.fileName());
    }
    return held;
}

} // namespace

QStringList filesHeldOpenIn(const QString &folder)
{
    if (kWindowsBuild)
        return filesRefusingAWriterIn(folder);
    // A folder that is gone has no canonical path: its plain one serves.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString prefix = canonical + QLatin1Char('/');
    QStringList held;
    for (const auto &[fd, target] : descriptors())
        if (target.startsWith(prefix))
            held << target;
    return held;
}

QByteArray checksumOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QMap<QString, QByteArray> checksumsOf(const QStringList &paths)
{
    QMap<QString, QByteArray> sums;
    for (const QString &path : paths)
        sums.insert(path, checksumOf(path));
    return sums;
}

bool isCharacterDevice(const char *path)
{
    // Neither a link, a file nor a folder: under /dev that is a device.
    const QFileInfo info(QString::fromLocal8Bit(path));
    return info.exists() && !info.isSymLink() && !info.isFile() && !info.isDir();
}

} // namespace corvane::test
