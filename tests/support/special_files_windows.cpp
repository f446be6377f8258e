// Windows has no named pipes, sockets or devices at a path of a folder, and
// its names are text: those makers answer that they cannot. Its pipes live
// in a namespace of their own, and links are made by the system's calls.
#include "support/special_files.h"

#include "platform/filestream.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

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

namespace {

std::wstring systemName(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

} // namespace

// Windows asks for the right to make symbolic links, or for developer mode
// with the flag below; a link counts as made only when it is there.
bool makeSymbolicLink(const QString &link, const QString &target, bool toFolder)
{
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!::CreateSymbolicLinkW(systemName(link).c_str(), systemName(target).c_str(), flags))
        return false;
    const DWORD attributes = ::GetFileAttributesW(systemName(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeHardLink(const QString &link, const QString &existing)
{
    return ::CreateHardLinkW(systemName(link).c_str(), systemName(existing).c_str(), nullptr) != 0;
}

PipeServer::PipeServer(const QString &name) : path_(QStringLiteral("\\\\.\\pipe\\") + name)
{
    const HANDLE pipe = ::CreateNamedPipeW(systemName(path_).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    handle_ = pipe == INVALID_HANDLE_VALUE ? nullptr : pipe;
}

PipeServer::~PipeServer()
{
    if (handle_)
        ::CloseHandle(handle_);
}

bool PipeServer::valid() const { return handle_ != nullptr; }

// Listening tells: a client that came already is reported at once, else the
// listening waits, and is cancelled.
bool PipeServer::clientCame()
{
    OVERLAPPED listening{};
    listening.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool came = true;
    if (!::ConnectNamedPipe(handle_, &listening)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_PENDING) {
            came = false;
            ::CancelIoEx(handle_, &listening);
            DWORD ignored = 0;
            ::GetOverlappedResult(handle_, &listening, &ignored, TRUE);
        }
    }
    ::DisconnectNamedPipe(handle_);
    ::CloseHandle(listening.hEvent);
    return came;
}

bool PipeServer::connectOnce()
{
    const HANDLE client = ::CreateFileW(systemName(path_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    if (client == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(client);
    return true;
}

SmallTmpfs::SmallTmpfs(const QString &folder, qint64) : folder_(folder) {}
SmallTmpfs::~SmallTmpfs() = default;

QString reasonCreatingFails(const QString &path)
{
    const std::wstring name = systemName(path);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemReason(int(::GetLastError()));
    ::CloseHandle(file);
    ::DeleteFileW(name.c_str());
    return QString();
}

} // namespace corvane::test
