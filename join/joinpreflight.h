#pragma once
// What the concatenation engine makes sure of before it replaces a file.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

// Refuses the run before anything is deleted or created, naming the first
// file that fails in the order the run would meet them: every source opens
// for reading (it exists, may be read, is a regular file that no running
// split or join writes), then the target can be replaced and written (what
// stands there is a regular file no run holds, or nothing; its folder takes
// the new file). Raises "Cannot open file" or "Cannot create file" with the
// system's reason.
void refuseJoinThatCannotRun(const QStringList &sources, const QString &target);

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

} // namespace corvane
