#pragma once
// Files that are not regular files, made for the tests that check they are
// refused. Named pipes and sockets exist on POSIX systems only: elsewhere the
// makers return false and those cases skip.
#include <QString>

namespace corvane::test {

// True where named pipes, sockets and the device files below exist.
bool specialFilesExist();
// Makes a named pipe at the path.
bool makeNamedPipe(const QString &path);
// Makes a socket file at the path (bound, then closed: the file stays).
bool makeSocketFile(const QString &path);
// Names whose bytes are not valid UTF-8, made in a folder: a file with these
// bytes, or a folder. Returns the path as the toolkit reads it (with U+FFFD
// for the bad bytes), or empty when it cannot be made.
QString makeFileNamedByBytes(const QString &folder, const QByteArray &name, const QByteArray &content);
QString makeFolderNamedByBytes(const QString &folder, const QByteArray &name);
// The bytes of such a file; empty when it cannot be read.
QByteArray readFileNamedByBytes(const QString &folder, const QByteArray &name);
// Removes what a folder holds by the system's bytes of each name, so names
// that the toolkit cannot spell go too (it leaves them, and their folder, behind).
void removeContentsByBytes(const QString &folder);

// Links made by the system's own means: a symbolic link naming `target` (a
// file, a folder or a pipe, absolute or relative to the link's folder) and a
// second name of a file. False where they cannot be made.
bool makeSymbolicLink(const QString &link, const QString &target, bool toFolder = false);
bool makeHardLink(const QString &link, const QString &existing);

// The server end of a named pipe ("\\.\pipe\<name>"), to check that the
// program refuses a pipe without connecting to it. Windows only: elsewhere
// none is made and valid() is false.
class PipeServer {
public:
    explicit PipeServer(const QString &name);
    ~PipeServer();
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;
    bool valid() const;
    QString path() const { return path_; }
    // True when a client has connected since the pipe was made or last
    // asked (also one that has gone again).
    bool clientCame();
    // Connects a client and leaves again, to show that clientCame() sees it.
    bool connectOnce();

private:
    QString path_;
    void *handle_ = nullptr;
};

// The system's own reason for refusing to create a file at the path (a name
// longer than the file system takes), found by trying, since each system
// words it its own way; empty when the file can be created (it is then
// removed again).
QString reasonCreatingFails(const QString &path);

// A small RAM file system of `bytes` mounted on an empty folder for the
// object's lifetime, to see a disk fill up for real. It needs root and a
// system that mounts tmpfs (Linux); the mount is made in a mount namespace
// of this process's own, so nothing outside the test sees it. Elsewhere
// mounted() is false.
class SmallTmpfs {
public:
    SmallTmpfs(const QString &folder, qint64 bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;
    bool mounted() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};

// What stands at the path itself, links not followed: "file", "folder",
// "named pipe", "socket", "link", "device" or "nothing".
QString whatStandsAt(const QString &path);
// A character device anyone may read and write without effect.
inline QString harmlessCharacterDevice() { return QStringLiteral("/dev/null"); }

} // namespace corvane::test
