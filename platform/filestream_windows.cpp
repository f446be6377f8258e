// File streams on the Win32 file API. Paths go to the system as UTF-16, so
// every name the user can type opens; files are always binary. A source is
// shared for reading only (nobody may write it while it is read); a target
// is shared with nobody while it is written.
#include "platform/filestream.h"

#include "platform/windowsfiles.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

HANDLE toHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
intptr_t fromHandle(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

// ReadFile and WriteFile move at most a DWORD at a time.
DWORD chunkOf(int64_t count) { return static_cast<DWORD>(std::min<int64_t>(count, int64_t(1) << 30)); }

} // namespace

QString systemReason(int errorNumber)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(errorNumber), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)) : QString();
    if (text)
        ::LocalFree(text);
    // The system's texts end with a full stop and a line break.
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == QLatin1Char('.')))
        reason.chop(1);
    if (reason.isEmpty())
        reason = QStringLiteral("System error %1").arg(errorNumber);
    return reason;
}

FileStream FileStream::openRead(const QString &path)
{
    const HANDLE handle = ::CreateFileW(windows::systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw Error(cannotOpenMessage(path, systemReason(int(::GetLastError()))));
    return FileStream(fromHandle(handle), path);
}

FileStream FileStream::create(const QString &path)
{
    const HANDLE handle = ::CreateFileW(windows::systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw Error(cannotCreateMessage(path, systemReason(int(::GetLastError()))));
    return FileStream(fromHandle(handle), path);
}

void FileStream::close()
{
    if (handle_ >= 0) {
        ::CloseHandle(toHandle(handle_));
        handle_ = -1;
    }
}

int64_t FileStream::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(toHandle(handle_), &size))
        throw Error(streamReadErrorMessage());
    return size.QuadPart;
}

void FileStream::seek(int64_t position)
{
    LARGE_INTEGER to{};
    to.QuadPart = position;
    if (position < 0 || !::SetFilePointerEx(toHandle(handle_), to, nullptr, FILE_BEGIN))
        throw Error(streamReadErrorMessage());
    position_ = position;
}

int64_t FileStream::read(char *buffer, int64_t count)
{
    DWORD done = 0;
    if (count > 0 && !::ReadFile(toHandle(handle_), buffer, chunkOf(count), &done, nullptr))
        throw Error(streamReadErrorMessage());
    position_ += done;
    return done;
}

void FileStream::write(const char *buffer, int64_t count)
{
    while (count > 0) {
        DWORD done = 0;
        if (!::WriteFile(toHandle(handle_), buffer, chunkOf(count), &done, nullptr) || done == 0)
            throw Error(streamWriteErrorMessage());
        buffer += done;
        count -= done;
        position_ += done;
    }
}

// Windows has no in-kernel copy between two open handles at given positions
// (CopyFile works on whole files by name), so the bytes go through the buffer.
void FileStream::copyFrom(FileStream &source, int64_t count)
{
    if (count > 0)
        copyThroughBuffer(source, count);
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(windows::systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool deleteFile(const QString &path)
{
    return ::DeleteFileW(windows::systemPath(path).c_str()) != 0;
}

bool sameExistingFile(const QString &a, const QString &b)
{
    const std::optional<windows::FileIdentity> first = windows::identityOf(a);
    const std::optional<windows::FileIdentity> second = windows::identityOf(b);
    return first && second && *first == *second;
}

} // namespace corvane
