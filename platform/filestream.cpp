// The parts of the file streams that are the same on every system: the
// texts, moving a stream and the copy through one buffer.
#include "platform/filestream.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace corvane {

QString cannotOpenMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString cannotCreateMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString temporaryFileName()
{
    // The array holds 37 chars with its closing NUL, so the bound below is 36 and picks index 0 to
    // 35, never the NUL.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral(".corvane-");
    for (int i = 0; i < 10; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name + QStringLiteral(".tmp");
}

QString streamReadErrorMessage() { return QStringLiteral("Stream read error"); }
QString streamWriteErrorMessage() { return QStringLiteral("Stream write error"); }

// The source must give up its handle: its destructor runs discard(), which would otherwise close
// the descriptor this stream now uses.
FileStream::FileStream(FileStream &&other) noexcept
    : handle_(other.handle_.release()), position_(other.position_), path_(std::move(other.path_)),
      claim_(std::move(other.claim_)), written_(other.written_)
{
}

FileStream &FileStream::operator=(FileStream &&other) noexcept
{
    // Moving a stream onto itself would otherwise close its own file.
    if (this != &other) {
        // The file held so far is closed first; a failed close goes unreported here, so close() a
        // written target before assigning over it.
        discard();
        handle_ = FileHandle(other.handle_.release());
        position_ = other.position_;
        path_ = std::move(other.path_);
        claim_ = std::move(other.claim_);
        written_ = other.written_;
    }
    return *this;
}

FileStream::~FileStream() { discard(); }

void FileStream::close()
{
    // Runs on the throwing way out too, and only after the handle is closed.
    struct ReleaseClaim {
        FileClaim &claim;
        ~ReleaseClaim() { claim.release(); }
    } release{claim_};
    closeHandle();
}

void FileStream::discard() noexcept
{
    // closeHandle() may throw for a written file, and an exception leaving a noexcept function
    // ends the program.
    try {
        closeHandle();
    } catch (...) {
        // The run has failed already; its own error is the one reported.
    }
    claim_.release();
}

std::optional<FileStream> FileStream::createNew(const QString &path) { return createExclusively(path, path); }

FileStream FileStream::createTemporary(const QString &folder, const QString &namedFor)
{
    // A name that is taken already is passed by; after that many, something
    // else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Only a taken name leads to another try; any other failure throws straight out of the
        // loop.
        if (std::optional<FileStream> made = createExclusively(folder + temporaryFileName(), namedFor))
            return std::move(*made);
    }
    throw Error(cannotCreateMessage(namedFor, QStringLiteral("No free name for a temporary file")));
}

void FileStream::copyThroughBuffer(FileStream &source, int64_t count)
{
    // A count of 100000 gives a 61440-byte buffer and, with full reads, passes of 61440 and 38560.
    // A negative count would turn into a huge size; copyFrom() returns before that.
    std::vector<char> buffer(static_cast<size_t>(std::min(count, kCopyBufferSize)));
    while (count > 0) {
        const int64_t want = std::min<int64_t>(count, static_cast<int64_t>(buffer.size()));
        // A read may bring less than asked, so only what came is written and counted.
        const int64_t got = source.read(buffer.data(), want);
        if (got == 0)
            throw Error(streamReadErrorMessage());
        write(buffer.data(), got);
        count -= got;
    }
}

} // namespace corvane
