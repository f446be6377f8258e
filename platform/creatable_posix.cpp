// Asking the kernel's own permission check (mode bits, access lists, a
// read-only mount, an immutable folder) through access(): nothing is created,
// so no file is left behind and no folder changes, not even its time stamp.
// The program runs with its user's own ids, so the real ids access() checks
// are the ones a create would meet.
#include "platform/creatable.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// 0 when a file can be added to the folder, else the error a create would meet.
int folderRefusal(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::access(name.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

} // namespace

void refuseIfCannotCreate(const QString &path)
{
    const int refusal = folderRefusal(path::extractFilePath(path));
    if (refusal == 0)
        return;
    // A folder that takes no new file still lets a file that stands there be
    // emptied and written where it is.
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), F_OK) == 0) {
        if (::access(name.constData(), W_OK) == 0)
            return;
        throw Error(cannotCreateMessage(path, systemReason(errno)));
    }
    throw Error(cannotCreateMessage(path, systemReason(refusal)));
}

} // namespace corvane
