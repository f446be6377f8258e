// Windows has no named pipes, sockets or devices at a path of a folder, and
// its names are text: the makers answer that they cannot.
#include "support/special_files.h"

#include <QFileInfo>

namespace corvane::test {

QString whatStandsAt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link");
    if (!info.exists())
        return QStringLiteral("nothing");
    return info.isDir() ? QStringLiteral("folder") : QStringLiteral("file");
}

bool specialFilesExist() { return false; }
QString makeFileNamedByBytes(const QString &, const QByteArray &, const QByteArray &) { return QString(); }
QString makeFolderNamedByBytes(const QString &, const QByteArray &) { return QString(); }
QByteArray readFileNamedByBytes(const QString &, const QByteArray &) { return QByteArray(); }
void removeContentsByBytes(const QString &) {}
bool makeNamedPipe(const QString &) { return false; }
bool makeSocketFile(const QString &) { return false; }

} // namespace corvane::test
