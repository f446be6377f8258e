// Special files on POSIX systems: named pipes, sockets, devices and names
// that are bytes.
#include "support/special_files.h"

#include "platform/filestream.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

namespace corvane::test {

// Only the device file is looked for; its presence stands for pipes and sockets as well.
bool specialFilesExist() { return QFile::exists(harmlessCharacterDevice()); }

// The unnamed flag has no use here, since a POSIX link does not record what kind of thing it
// names. The target is stored as text and need not exist, but a name already taken by something
// else makes the call fail.
bool makeSymbolicLink(const QString &link, const QString &target, bool)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool makeHardLink(const QString &link, const QString &existing)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

// POSIX named pipes are files in folders (makeNamedPipe).
PipeServer::PipeServer(const QString &) {}
PipeServer::~PipeServer() = default;
bool PipeServer::valid() const { return false; }
bool PipeServer::clientCame() { return false; }
bool PipeServer::connectOnce() { return false; }

bool makeNamedPipe(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool makeSocketFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    // The name needs room for its closing zero, which the zeroed address supplies. Where sun_path
    // has 108 bytes, a name of 107 fits and one of 108 is refused.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Binding is what creates the file, so it fails when something already stands at the path.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

namespace {

// Joins in bytes, because a name that is not valid UTF-8 would not survive the way through
// QString. Folder "/tmp/a" with name "b" gives "/tmp/a/b"; a folder that ends in a slash gets no
// second one.
QByteArray bytesUnder(const QString &folder, const QByteArray &name)
{
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/'))
        path += '/';
    return path + name;
}

} // namespace

QString makeFileNamedByBytes(const QString &folder, const QByteArray &name, const QByteArray &content)
{
    const QByteArray path = bytesUnder(folder, name);
    FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return QString();
    const bool written = std::fwrite(content.constData(), 1, size_t(content.size()), file) == size_t(content.size());
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, as buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written ? QFile::decodeName(path) : QString();
}

// An empty result can also mean that the file is there and holds nothing.
QByteArray readFileNamedByBytes(const QString &folder, const QByteArray &name)
{
    FILE *file = std::fopen(bytesUnder(folder, name).constData(), "rb");
    if (!file)
        return QByteArray();
    QByteArray bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(got));
    std::fclose(file);
    return bytes;
}

QString makeFolderNamedByBytes(const QString &folder, const QByteArray &name)
{
    const QByteArray path = bytesUnder(folder, name);
    // A folder that already exists makes mkdir fail, so the result is then empty.
    return ::mkdir(path.constData(), 0700) == 0 ? QFile::decodeName(path) : QString();
}

namespace {

// Works depth first, since rmdir takes only empty folders. Failures are passed over without a
// report.
void removeTree(const QByteArray &path)
{
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder is unlinked below and what it points to
    // stays untouched.
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    if (DIR *dir = ::opendir(path.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Following "." would never end, and ".." would climb out of the tree being removed.
            if (name != "." && name != "..")
                removeTree(path + '/' + name);
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

} // namespace

// The folder itself stays, empty if everything could be removed.
void removeContentsByBytes(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            removeTree(path + '/' + name);
    }
    ::closedir(dir);
}

QString whatStandsAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    if (S_ISREG(info.st_mode))
        return QStringLiteral("file");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("named pipe");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("socket");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link");
    // What is left after the checks above is a character or block device.
    return QStringLiteral("device");
}

SmallTmpfs::SmallTmpfs(const QString &folder, qint64 bytes) : folder_(folder)
{
#ifdef __linux__
    // Once per process: a mount namespace of its own, whose mounts do not
    // travel back to the system's.
    static const bool ownNamespace = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // The chain above stops at its first failure, so mounts are made private only after this
    // process has left the system's namespace. The result is kept: if it failed once, every later
    // object stays unmounted too.
    if (!ownNamespace)
        return;
    // tmpfs rounds the size up to whole pages: with pages of 4096 bytes, 10000 becomes 12288.
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData())
        == 0;
#else
    (void)bytes;
#endif
}

SmallTmpfs::~SmallTmpfs()
{
#ifdef __linux__
    // Detaching works even while a file on the mount is still open; a plain unmount would be
    // refused as busy.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

QString reasonCreatingFails(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail on a file that already exists, so the unlink below can only
    // remove the file made here, and the reason for an existing file is that it exists.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return systemReason(errno);
    ::close(fd);
    ::unlink(name.constData());
    return QString();
}

} // namespace corvane::test
