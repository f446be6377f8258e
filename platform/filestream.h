#pragma once
// File streams for the engines: one file opened for one operation, closed by
// the destructor on every way out. Failures raise corvane::Error with the texts
// the user reads: "Cannot open file "<path>". <reason>", "Cannot create file
// "<path>". <reason>", "Stream read error" and "Stream write error".
// Sizes and positions are 64-bit.
//
// Only regular files are opened: a named pipe, a socket, a device or a folder
// is refused with the open or create failure and a reason that says what it
// is, without waiting on it. What a stream opens is claimed for the stream's
// lifetime (platform/fileclaims.h): a file that a running operation holds is
// refused as "in use" instead of being emptied or read half-written.
#include "platform/error.h"
#include "platform/fileclaims.h"
#include "platform/filehandle.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace corvane {

// The largest block the copy loop moves at once.
inline constexpr int64_t kCopyBufferSize = 61440;

QString cannotOpenMessage(const QString &path, const QString &reason);
QString cannotCreateMessage(const QString &path, const QString &reason);
QString streamReadErrorMessage();
QString streamWriteErrorMessage();
// A name for a temporary file, different at every call (createTemporary).
QString temporaryFileName();

// The system's reason for an error number (errno on POSIX, the system's error
// code on Windows), without a final full stop.
QString systemReason(int errorNumber);

// What tells one state of a file from another: which file it is, how many
// bytes it holds, when it was last written and when the system last changed
// anything of it (in the system's own units). The change time is set by the
// system alone: a rewrite that puts the time of the last write back (touch
// -r, tools that keep times, coarse times) still moves it.
struct FileState {
    FileIdentity identity;
    int64_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    friend bool operator==(const FileState &, const FileState &) = default;
};

class FileStream {
public:
    // Opens an existing regular file for reading, held for reading while the
    // stream is open. Raises the "Cannot open file" error, also for a file
    // that another operation holds for writing.
    static FileStream openRead(const QString &path);
    // Creates the file, or empties an existing regular file, for writing,
    // held exclusively while the stream is open. Raises the "Cannot create
    // file" error, also for a file that another operation holds; such a file
    // is not emptied.
    static FileStream create(const QString &path);
    // Creates a new file with a name of its own in `folder` (with its
    // trailing separator): a dot, "corvane-", random letters and ".tmp",
    // made only where nothing stands yet. Held exclusively while the stream
    // is open. Raises the "Cannot create file" error naming `namedFor`, the
    // file the new one is written for.
    static FileStream createTemporary(const QString &folder, const QString &namedFor);
    // Creates the file only where nothing stands at the path yet (not even
    // a link), held exclusively while the stream is open; nothing when
    // something stands there. Raises the "Cannot create file" error.
    static std::optional<FileStream> createNew(const QString &path);
    // Opens an existing regular file to keep open while a page shows it:
    // refused as openRead refuses, but claiming nothing, and leaving other
    // programs free to write, rename or delete the file (a change is found
    // by comparing states).
    static FileStream openReadToKeep(const QString &path);

    // A stream on no file.
    FileStream() = default;
    FileStream(FileStream &&other) noexcept;
    FileStream &operator=(FileStream &&other) noexcept;
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;
    ~FileStream();

    const QString &path() const { return path_; }
    bool isOpen() const { return handle_.valid(); }
    int64_t size() const;
    // The open file's state now. Raises "Stream read error".
    FileState state() const;
    // A second stream on the very file this one holds open, whatever its
    // path names by now, claimed for reading. Raises the "Cannot open file"
    // error when an operation holds the file for writing. It shares this
    // stream's position on some systems: read only one of the two at a time.
    FileStream reopened() const;
    // The system's descriptor or handle, for mapping the file.
    FileHandle::Native nativeHandle() const { return handle_.native(); }
    int64_t position() const { return position_; }
    void seek(int64_t position);

    // Reads up to `count` bytes; returns how many were read (0 at the end).
    int64_t read(char *buffer, int64_t count);
    // Reads up to `count` bytes at a file offset without moving the
    // position (0 at the end); two threads may read so at once. Raises
    // "Stream read error".
    int64_t readAt(char *buffer, int64_t count, int64_t offset) const;
    // Writes all `count` bytes or raises "Stream write error".
    void write(const char *buffer, int64_t count);

    // Copies `count` bytes from the source's current position to this stream's
    // current position; both positions move on by what was copied. Uses the
    // system's in-kernel copy where it applies, else one fixed buffer.
    // Raises "Stream read error" when the source ends early or a read fails,
    // "Stream write error" when a write fails. Where the in-kernel copy
    // fails, the rest goes through the buffer, whose reads and writes tell
    // which file failed.
    void copyFrom(FileStream &source, int64_t count);

    // Closes the file and releases its claim. A file written through this
    // stream whose close fails (network and user-space file systems report
    // the last bytes' errors there: EIO, ENOSPC, EDQUOT) raises "Stream
    // write error"; the file is closed and its claim released all the same.
    void close();
    // Closes the file but keeps its claim until close(). A copy's worker
    // closes a target so: some file systems write a file out as it is
    // closed, which may take long, and the claims are the window thread's.
    // Raises as close() does.
    void closeHandle();
    // Closes the file and releases its claim, reporting nothing: for the
    // way out of a run that has failed already.
    void discard() noexcept;

private:
    FileStream(FileHandle handle, QString path, FileClaim claim, bool written = false)
        : handle_(handle), path_(std::move(path)), claim_(std::move(claim)), written_(written)
    {
    }
    // createNew(), its failures naming `namedFor`.
    static std::optional<FileStream> createExclusively(const QString &path, const QString &namedFor);
    // Moves `count` bytes through one buffer of at most kCopyBufferSize.
    void copyThroughBuffer(FileStream &source, int64_t count);
    FileHandle handle_; // no file once closed
    int64_t position_ = 0;
    QString path_;
    FileClaim claim_;
    // Opened for writing: a failed close loses bytes.
    bool written_ = false;
};

// The state of the regular file at the path (through links); nothing for
// anything else or nothing at all.
std::optional<FileState> fileStateAt(const QString &path);

// True when a file (not a folder) exists at the path.
bool fileExists(const QString &path);
// True when the path names a regular file (through links).
bool isRegularFile(const QString &path);
// The size of the regular file at the path; nothing for anything else.
std::optional<int64_t> regularFileSize(const QString &path);
// Deletes a file; the result tells whether it went. A file that a running
// operation holds is not deleted.
bool deleteFile(const QString &path);

// Checks made before a run touches anything, so that it is refused whole:
// raises the "Cannot open file" error when the path names something other
// than a regular file, or a file held for writing. A missing file passes
// (opening it reports that).
void refuseIfNotReadable(const QString &path);
// Raises the "Cannot create file" error when what stands at the path is not
// a regular file, or is a file that a running operation holds. A link counts
// as itself: replacing it replaces only the link. A missing file passes.
void refuseIfNotReplaceable(const QString &path);
// True when both paths name the same existing file (same device and inode),
// whatever the spelling of the paths.
bool sameExistingFile(const QString &a, const QString &b);

// Gives `from` the name `to` in one step, replacing what stands at `to` (a
// link is replaced itself, never the file it names). Both lie in one
// folder. Raises the "Cannot create file" error for `to` with the
// system's reason; `from` then stays as it was.
void renameReplacing(const QString &from, const QString &to);
// Gives `from` the name `to` unless something stands at `to` already:
// false then, and `from` stays. Raises as renameReplacing() does.
bool renameIfFree(const QString &from, const QString &to);

// Lets the process hold at least `count` more files open at once, as far as
// the system allows (a join holds its sources open from its start); false
// when the system's limit is lower.
bool allowOpenFiles(int64_t count);

} // namespace corvane
