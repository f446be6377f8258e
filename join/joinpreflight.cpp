#include "join/joinpreflight.h"

#include "platform/creatable.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "platform/volume.h"

namespace corvane {

std::vector<FileStream> openJoinSources(const QStringList &sources, const QString &target)
{
    // A set of more files than the process may hold open at once is checked
    // file by file here, and each is opened again at its turn.
    const bool holdAll = allowOpenFiles(sources.size());
    // Opening is the one truthful test of "can be read": it meets the
    // system's permissions, the file's kind and the program's own holds as
    // the copy will. Nothing is read yet.
    std::vector<FileStream> opened;
    opened.reserve(size_t(sources.size()));
    for (const QString &source : sources) {
        opened.push_back(FileStream::openRead(source));
        if (!holdAll)
            opened.back().close();
    }
    refuseIfNotReplaceable(target);
    refuseIfCannotCreate(target);
    return opened;
}

namespace {

// What stands at the target and what the sources hold together, or nothing
// when the target or a source is no regular file.
struct JoinSizes {
    int64_t target = 0;
    int64_t sources = 0;
};
std::optional<JoinSizes> joinSizes(const QStringList &sources, const QString &target,
                                   const std::function<std::optional<int64_t>(const QString &)> &sizeOf)
{
    const std::optional<int64_t> targetSize = sizeOf(target);
    if (!targetSize)
        return std::nullopt;
    JoinSizes sizes{*targetSize, 0};
    for (const QString &source : sources) {
        const std::optional<int64_t> size = sizeOf(source);
        if (!size)
            return std::nullopt;
        sizes.sources += *size;
    }
    return sizes;
}

} // namespace

std::optional<TargetSizeMismatch> targetSizeMismatch(
    const QStringList &sources, const QString &target,
    const std::function<std::optional<int64_t>(const QString &)> &sizeOf)
{
    const std::optional<JoinSizes> sizes = joinSizes(sources, target, sizeOf);
    if (!sizes || sizes->sources == sizes->target)
        return std::nullopt;
    return TargetSizeMismatch{sizes->target, sources.size(), sizes->sources};
}

QString targetSizeWarningText(const QString &target, const TargetSizeMismatch &mismatch)
{
    const QString likelyCause = mismatch.sourcesSize < mismatch.targetSize
                                    ? QStringLiteral("Some parts may be missing.")
                                    : QStringLiteral("Some of them may not belong to it.");
    return QStringLiteral("The file \"%1\" holds %2 bytes, but the %3 files to be joined hold %4 bytes together. "
                          "%5 Replace it anyway?")
        .arg(target, QString::number(mismatch.targetSize), QString::number(mismatch.sourceCount),
             QString::number(mismatch.sourcesSize), likelyCause);
}

std::optional<NoRoomBesideTarget> noRoomBesideTarget(const QStringList &sources, const QString &target,
                                                     const std::function<std::optional<int64_t>(const QString &)> &sizeOf)
{
    const std::optional<JoinSizes> sizes = joinSizes(sources, target, sizeOf);
    if (!sizes)
        return std::nullopt;
    const std::optional<int64_t> freeBytes = volumeFacts(path::extractFilePath(target)).freeBytes;
    if (!freeBytes || *freeBytes >= sizes->sources || *freeBytes + sizes->target < sizes->sources)
        return std::nullopt;
    return NoRoomBesideTarget{*freeBytes, sizes->sources, sizes->target};
}

QString noRoomBesideTargetText(const QString &target, const NoRoomBesideTarget &room)
{
    return QStringLiteral("The disk that holds \"%1\" has %2 bytes free: too few for the joined file (%3 bytes) "
                          "beside the file that is there now (%4 bytes), which is kept until the joined file is "
                          "whole. Delete that file first to make room? If the join then fails, it is lost. With "
                          "No it is kept, and the join may run out of room.")
        .arg(target, QString::number(room.freeBytes), QString::number(room.joinedSize),
             QString::number(room.targetSize));
}

} // namespace corvane
