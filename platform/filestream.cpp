// The parts of the file streams that are the same on every system: the
// texts, moving a stream and the copy through one buffer.
#include "platform/filestream.h"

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

QString streamReadErrorMessage() { return QStringLiteral("Stream read error"); }
QString streamWriteErrorMessage() { return QStringLiteral("Stream write error"); }

FileStream::FileStream(FileStream &&other) noexcept
    : handle_(other.handle_.release()), position_(other.position_), path_(std::move(other.path_)),
      claim_(std::move(other.claim_))
{
}

FileStream &FileStream::operator=(FileStream &&other) noexcept
{
    if (this != &other) {
        close();
        handle_ = FileHandle(other.handle_.release());
        position_ = other.position_;
        path_ = std::move(other.path_);
        claim_ = std::move(other.claim_);
    }
    return *this;
}

FileStream::~FileStream() { close(); }

void FileStream::close()
{
    closeHandle();
    claim_.release();
}

void FileStream::copyThroughBuffer(FileStream &source, int64_t count)
{
    std::vector<char> buffer(static_cast<size_t>(std::min(count, kCopyBufferSize)));
    while (count > 0) {
        const int64_t want = std::min<int64_t>(count, static_cast<int64_t>(buffer.size()));
        const int64_t got = source.read(buffer.data(), want);
        if (got == 0)
            throw Error(streamReadErrorMessage());
        write(buffer.data(), got);
        count -= got;
    }
}

} // namespace corvane
