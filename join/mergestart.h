#pragma once
// A merge from its first part to the join's start, as the auto-merge page
// and the merge command both run it: the refusals of the first part, the
// parts found on disk, and the checks and questions before the join, each
// with its message.
#include "join/mergediscovery.h"
#include "join/setcheck.h"
#include "platform/dialogservice.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

QString firstPartMissingMessage();
QString notFirstPartMessage();

// Why the file cannot be the first part of a set, or nothing when it can:
// it must exist and hold the first-part marker. Raises the open failure for
// a file that is no regular file or that a running join writes.
std::optional<QString> firstPartRefusal(const QString &path);

// The parts found from the first part: regular files only, up to the first
// missing number. A candidate whose name does not survive the round trip to
// the system's bytes could stand for another file: the set is then refused,
// `unrepresentable` naming it.
struct FoundSet {
    MergeSet set;
    QString unrepresentable;
};
FoundSet findMergeSet(const QString &firstPart);

// The checks between the parts found and the join, in order: the page's
// input checks (for the target `output`), a checksum file of the set (read
// by the set's merged name) that must list exactly these parts, the
// question before parts that look like two different splits, and, for a
// set whose parts 2 ... n begin with part 1's first line, the question
// whether to keep that line once (Yes by default). Parts cut at line ends,
// which differ in size, are no sign of two splits (join/splitsetfit.h).
// `go` is false when a check failed (its message shown) or the question
// about two splits was answered No; otherwise `checksums` holds the set's
// checksum file, if it has one, for the join to check the bytes against,
// and `repeatedLine` the line to keep once, if so answered.
struct MergeStart {
    bool go = false;
    std::optional<SetChecksums> checksums;
    QByteArray repeatedLine;
};
MergeStart checkMergeStart(const QStringList &parts, const QString &mergedName, const QString &output,
                           DialogService &dialogs);

} // namespace corvane
