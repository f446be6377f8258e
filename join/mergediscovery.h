#pragma once
// Finding the parts of a split set from its first part. Part files are named
// after the split file: its name, "_part_" with the part number from 1, then
// its extension again (movie.avi gives movie.avi_part_1.avi, movie.avi_part_2.avi,
// ...). The following parts and the merged name are derived from the first
// part's path by plain string replacement; the parts are not read.
#include "platform/paths.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvane {

// The suffix that marks the first part of a set.
inline QString firstPartMarker() { return QStringLiteral("_part_1"); }

// True when the path holds the first-part marker anywhere (case-sensitive).
bool namesFirstPart(const QString &path);

// The candidate for part n: the first part's path with every occurrence of the
// marker replaced by "_part_" and n (case-sensitive, left to right, also in
// the folder part).
QString partCandidate(const QString &firstPart, qint64 n);

// The merged file's path: the first part's path with every occurrence of the
// marker immediately followed by the path's extension removed.
QString mergedName(const QString &firstPart);

// The first part of the set that a part file belongs to, when its file name
// is a part name: the split file's name, "_part_" and a part number (1, 2,
// ..., no leading zero), then the split file's own extension again
// (movie.avi_part_3.avi gives movie.avi_part_1.avi beside it). Nothing for
// any other name.
std::optional<QString> firstPartOfSet(const QString &part, const path::Rules &rules = path::nativeRules());

struct MergeSet {
    QStringList parts;  // part 1, 2, ... up to the first missing number
    QString mergedName;
};

// Lists the parts that exist, from the first part on, and stops at the first
// missing number. A path without the marker lists at most itself.
MergeSet discoverMergeSet(const QString &firstPart,
                          const std::function<bool(const QString &)> &exists);

} // namespace corvane
