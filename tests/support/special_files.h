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
// What stands at the path itself, links not followed: "file", "folder",
// "named pipe", "socket", "link", "device" or "nothing".
QString whatStandsAt(const QString &path);
// A character device anyone may read and write without effect.
inline QString harmlessCharacterDevice() { return QStringLiteral("/dev/null"); }

} // namespace corvane::test
