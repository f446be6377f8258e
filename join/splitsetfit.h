#pragma once
// Whether the parts listed for a merge can come from one split. A split
// writes every part but the last with the same size and a last part no
// larger; a later, shorter split of the same file into bigger parts leaves
// the higher-numbered parts of the earlier one in place, and discovery lists
// them too. Such a set is joined only when the user says so.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

struct PartMisfit {
    QString part;
    int64_t size = 0;
    int64_t firstPartSize = 0;
};

// The first part that breaks the rule, or nothing when the set fits. A part
// whose size is unknown (gone since it was listed) is left to the join, which
// reports it when it gets there.
std::optional<PartMisfit> firstMisfitPart(const QStringList &parts,
                                          const std::function<std::optional<int64_t>(const QString &)> &sizeOf);

// The warning asked before such a set is joined.
QString mixedSetWarningText(const PartMisfit &misfit);

// A split at line ends or by records makes parts of many sizes, each ending
// with a line feed, but for the last and those cut inside a line longer than
// the size, which are the largest of the set, the last included. True when the parts are so (the
// last byte of each but the last is read; a part that cannot be read is left
// to the join).
bool partsEndAtLineEnds(const QStringList &parts);

// Whether the parts, whose sizes do not fit a split by bytes, are those of a
// split at line ends (a set with its first line repeated in every part is
// one); false when their sizes fit.
bool setCutAtLineEnds(const QStringList &parts, bool firstLineRepeated);

} // namespace corvane
