#pragma once
// File streams for the engines: one file opened for one operation, closed by
// the destructor on every way out. Failures raise corvane::Error with the texts
// the user reads: "Cannot open file "<path>". <reason>", "Cannot create file
// "<path>". <reason>", "Stream read error" and "Stream write error".
// Sizes and positions are 64-bit.
#include "platform/error.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace corvane {

// The largest block the copy loop moves at once.
inline constexpr int64_t kCopyBufferSize = 61440;

QString cannotOpenMessage(const QString &path, const QString &reason);
QString cannotCreateMessage(const QString &path, const QString &reason);
QString streamReadErrorMessage();
QString streamWriteErrorMessage();

// The system's reason for an error number (errno on POSIX, the system's error
// code on Windows), without a final full stop.
QString systemReason(int errorNumber);

class FileStream {
public:
    // Opens an existing file for reading. Raises the "Cannot open file" error.
    static FileStream openRead(const QString &path);
    // Creates the file, or empties an existing one, for writing. Raises the
    // "Cannot create file" error.
    static FileStream create(const QString &path);

    FileStream(FileStream &&other) noexcept;
    FileStream &operator=(FileStream &&other) noexcept;
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;
    ~FileStream();

    const QString &path() const { return path_; }
    bool isOpen() const { return handle_ >= 0; }
    int64_t size() const;
    int64_t position() const { return position_; }
    void seek(int64_t position);

    // Reads up to `count` bytes; returns how many were read (0 at the end).
    int64_t read(char *buffer, int64_t count);
    // Writes all `count` bytes or raises "Stream write error".
    void write(const char *buffer, int64_t count);

    // Copies `count` bytes from the source's current position to this stream's
    // current position; both positions move on by what was copied. Uses the
    // system's in-kernel copy where it applies, else one fixed buffer.
    // Raises "Stream read error" when the source ends early or a read fails.
    void copyFrom(FileStream &source, int64_t count);

    void close();

private:
    // A descriptor on POSIX, a HANDLE on Windows; -1 when closed.
    FileStream(intptr_t handle, QString path) : handle_(handle), path_(std::move(path)) {}
    // Moves `count` bytes through one buffer of at most kCopyBufferSize.
    void copyThroughBuffer(FileStream &source, int64_t count);
    intptr_t handle_ = -1;
    int64_t position_ = 0;
    QString path_;
};

// True when a file (not a folder) exists at the path.
bool fileExists(const QString &path);
// Deletes a file; the result tells whether it went.
bool deleteFile(const QString &path);
// True when both paths name the same existing file (same device and inode),
// whatever the spelling of the paths.
bool sameExistingFile(const QString &a, const QString &b);

} // namespace corvane
