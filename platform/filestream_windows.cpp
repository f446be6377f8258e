// File streams on the Win32 file API. Paths go to the system as UTF-16, so
// every name the user can type opens; files are always binary. A source is
// shared for reading only (nobody may write it while it is read); a target
// is shared with nobody while it is written. Both are also claimed in the
// program's own registry of held files, which gives the reason when one of
// the program's operations meets another's file.
#include "platform/filestream.h"

#include "platform/windowsfiles.h"
#include "platform/windowsstreamcalls.h"

#include <algorithm>

namespace corvane {

namespace {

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
    windows::FileFacts facts;
    windows::OwnedHandle handle(
        windows::openExistingForReading(path, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN, facts));
    FileClaim claim(facts.identity, Hold::Reading);
    return FileStream(FileHandle(handle.release()), path, std::move(claim));
}

FileStream FileStream::openReadToKeep(const QString &path)
{
    // Shared with other programs as a mapping of it is: while a view of it
    // exists the system refuses to shorten it.
    windows::FileFacts facts;
    windows::OwnedHandle handle(windows::openExistingForReading(
        path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL, facts));
    return FileStream(FileHandle(handle.release()), path, FileClaim());
}

namespace {

FileState stateOf(const windows::FileFacts &facts)
{
    return FileState{facts.identity, facts.size, facts.lastWritten, facts.changed};
}

} // namespace

FileState FileStream::state() const
{
    const auto facts = windows::factsOf(handle_.native());
    if (!facts)
        throw Error(streamReadErrorMessage());
    return stateOf(*facts);
}

FileStream FileStream::reopened() const
{
    const FileIdentity identity = state().identity;
    if (isHeldAgainst(identity, Hold::Reading))
        throw Error(cannotOpenMessage(path_, fileInUseReason()));
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    if (!::DuplicateHandle(process, handle_.native(), process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw Error(cannotOpenMessage(path_, systemReason(int(::GetLastError()))));
    return FileStream(FileHandle(copy), path_, FileClaim(identity, Hold::Reading));
}

std::optional<FileState> fileStateAt(const QString &path)
{
    const auto info = path.isEmpty() ? std::nullopt : windows::describe(path, windows::Links::Followed);
    if (!info || (info->attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return stateOf(*info);
}

FileStream FileStream::create(const QString &path)
{
    const windows::PathFacts found = windows::inspect(path, windows::Links::Followed);
    if (!found.reason.isEmpty())
        throw Error(cannotCreateMessage(path, found.reason));
    // Not emptied at the open: only once it is known to be a file that no
    // operation holds.
    windows::OwnedHandle handle(windows::openInspected(found, GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, OPEN_ALWAYS,
                                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        throw Error(cannotCreateMessage(path, windows::openFailureReason(path, error, Hold::Writing)));
    }
    windows::FileFacts facts;
    QString refusal = windows::refusalOfOpened(handle.handle, Hold::Writing, facts);
    if (refusal.isEmpty() && facts.size != 0 && !::SetEndOfFile(handle.handle))
        refusal = systemReason(int(::GetLastError()));
    if (!refusal.isEmpty())
        throw Error(cannotCreateMessage(path, refusal));
    FileClaim claim(facts.identity, Hold::Writing);
    return FileStream(FileHandle(handle.release()), path, std::move(claim), true);
}

std::optional<FileStream> FileStream::createExclusively(const QString &path, const QString &namedFor)
{
    // CREATE_NEW makes the file only where no name stands, links included.
    windows::OwnedHandle handle(windows::sys::CreateFileW(windows::systemPath(path).c_str(),
                                                          GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, CREATE_NEW,
                                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return std::nullopt;
        throw Error(cannotCreateMessage(namedFor, windows::openFailureReason(path, error, Hold::Writing)));
    }
    const auto facts = windows::factsOf(handle.handle);
    if (!facts) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle.release());
        ::DeleteFileW(windows::systemPath(path).c_str());
        throw Error(cannotCreateMessage(namedFor, systemReason(int(error))));
    }
    return FileStream(FileHandle(handle.release()), path, FileClaim(facts->identity, Hold::Writing), true);
}

void FileStream::closeHandle()
{
    if (!handle_.valid())
        return;
    // The handle is gone whatever the answer, but a written file's last
    // bytes may be lost with it (a network share reports them here).
    if (!windows::sys::CloseHandle(handle_.release()) && written_)
        throw Error(streamWriteErrorMessage());
}

int64_t FileStream::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_.native(), &size))
        throw Error(streamReadErrorMessage());
    return size.QuadPart;
}

void FileStream::seek(int64_t position)
{
    LARGE_INTEGER to{};
    to.QuadPart = position;
    if (position < 0 || !::SetFilePointerEx(handle_.native(), to, nullptr, FILE_BEGIN))
        throw Error(streamReadErrorMessage());
    position_ = position;
}

namespace {
// A read or write at a given offset. On a handle opened for plain (not
// overlapped) use the system moves the handle's own file pointer to the end
// of every such call: the streams keep their position themselves and always
// say where, so that a read at an offset (the encoding mark of a text to add,
// the thread that finds where a split's parts end) leaves the next read()
// where it was.
OVERLAPPED placedAt(int64_t offset)
{
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}
} // namespace

int64_t FileStream::read(char *buffer, int64_t count)
{
    const int64_t done = readAt(buffer, count, position_);
    position_ += done;
    return done;
}

int64_t FileStream::readAt(char *buffer, int64_t count, int64_t offset) const
{
    OVERLAPPED where = placedAt(offset);
    DWORD done = 0;
    if (count > 0 && !windows::sys::ReadFile(handle_.native(), buffer, chunkOf(count), &done, &where)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        throw Error(streamReadErrorMessage());
    }
    return done;
}

void FileStream::write(const char *buffer, int64_t count)
{
    while (count > 0) {
        DWORD done = 0;
        OVERLAPPED where = placedAt(position_);
        if (!windows::sys::WriteFile(handle_.native(), buffer, chunkOf(count), &done, &where) || done == 0)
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
    // A device or pipe is no file, and asking the system about a pipe by its
    // name connects to it: what the path names is found without opening it.
    const windows::PathFacts found = windows::inspect(path, windows::Links::Followed);
    return found.exists && !found.folder;
}

std::optional<int64_t> regularFileSize(const QString &path)
{
    const auto facts = windows::describe(path, windows::Links::Followed);
    if (!facts || (facts->attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return facts->size;
}

bool isRegularFile(const QString &path) { return regularFileSize(path).has_value(); }

bool deleteFile(const QString &path)
{
    // A pipe or device is no file to delete, and deleting it by its name
    // would open it. Deleting a held file would take it from under the
    // operation that holds it. A link is deleted as itself.
    const windows::PathFacts found = windows::inspect(path, windows::Links::Themselves);
    if (found.device)
        return false;
    const auto facts = windows::describe(found);
    if (facts && isHeld(facts->identity))
        return false;
    return ::DeleteFileW(windows::systemPath(found.finalPath).c_str()) != 0;
}

namespace {

// Refuses, before a run touches anything, what stands at the path when it is
// no regular file or a file held in the way of `wanted`; a missing path
// passes (opening it reports that).
void refuseBeforeUse(const QString &path, windows::Links links, Hold wanted,
                     QString (*message)(const QString &path, const QString &reason))
{
    const windows::PathFacts found = windows::inspect(path, links);
    QString refusal = found.reason;
    if (refusal.isEmpty()) {
        const auto facts = windows::describe(found);
        if (facts && isHeldAgainst(facts->identity, wanted))
            refusal = fileInUseReason();
    }
    if (!refusal.isEmpty())
        throw Error(message(path, refusal));
}

} // namespace

void refuseIfNotReadable(const QString &path)
{
    refuseBeforeUse(path, windows::Links::Followed, Hold::Reading, cannotOpenMessage);
}

// A link is its own file here: replacing it replaces only the link.
void refuseIfNotReplaceable(const QString &path)
{
    refuseBeforeUse(path, windows::Links::Themselves, Hold::Writing, cannotCreateMessage);
}

bool sameExistingFile(const QString &a, const QString &b)
{
    const auto first = windows::describe(a, windows::Links::Followed);
    const auto second = windows::describe(b, windows::Links::Followed);
    return first && second && first->identity == second->identity;
}

void renameReplacing(const QString &from, const QString &to)
{
    if (!::MoveFileExW(windows::systemPath(from).c_str(), windows::systemPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING))
        throw Error(cannotCreateMessage(to, systemReason(int(::GetLastError()))));
}

bool renameIfFree(const QString &from, const QString &to)
{
    if (::MoveFileExW(windows::systemPath(from).c_str(), windows::systemPath(to).c_str(), 0))
        return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    throw Error(cannotCreateMessage(to, systemReason(int(error))));
}

// Win32 handles are not counted against a limit of this kind.
// Handles are limited only by memory.
bool allowOpenFiles(int64_t) { return true; }

} // namespace corvane
