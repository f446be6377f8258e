#pragma once
// What the concatenation engine makes sure of before it replaces a file.
#include "platform/filestream.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// Opens every source for reading and checks the target, before anything is
// created: the run is refused with the first file that fails, in the order
// the run would meet them. Every source opens (it exists, may be read, is a
// regular file that no running split or join writes), then the target can
// be replaced and written (what stands there is a regular file no run
// holds, a link, or nothing; its folder takes the new file). Raises "Cannot
// open file" or "Cannot create file" with the system's reason.
// The sources stay open, in their order, until each is copied: one removed
// meanwhile is still read whole (on Windows none can be removed while open).
// A set of more sources than the process may hold open at once is returned
// closed, each checked, to be opened again at its turn.
std::vector<FileStream> openJoinSources(const QStringList &sources, const QString &target);

// An existing target whose size differs from the sources' total: a set with
// parts missing (or extra) would replace a whole file with a shorter one.
struct TargetSizeMismatch {
    int64_t targetSize = 0;
    qsizetype sourceCount = 0;
    int64_t sourcesSize = 0;
};

// The mismatch, or nothing when no regular file stands at the target, the
// sizes agree, or a source is no regular file (the run refuses it anyway, by
// name, before anything is deleted).
std::optional<TargetSizeMismatch> targetSizeMismatch(
    const QStringList &sources, const QString &target,
    const std::function<std::optional<int64_t>(const QString &)> &sizeOf);

// The warning asked before such a target is replaced; its default answer is No.
QString targetSizeWarningText(const QString &target, const TargetSizeMismatch &mismatch);

// The volume of an existing target has too little room for the joined file
// beside it (the old file stays until the new one is whole), but enough with
// the old file deleted first.
struct NoRoomBesideTarget {
    int64_t freeBytes = 0;
    int64_t joinedSize = 0;
    int64_t targetSize = 0;
};

// That case, or nothing: no regular file at the target, a source that is no
// regular file, a volume that does not tell its free bytes, room enough, or
// too little room even without the old file (then deleting it would help
// nothing).
std::optional<NoRoomBesideTarget> noRoomBesideTarget(const QStringList &sources, const QString &target,
                                                     const std::function<std::optional<int64_t>(const QString &)> &sizeOf);

// The warning that offers to delete the old file first; its default answer
// is No, which keeps the old file until the joined one is whole.
QString noRoomBesideTargetText(const QString &target, const NoRoomBesideTarget &room);

} // namespace corvane
