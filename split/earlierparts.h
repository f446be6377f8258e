#pragma once
// Parts of an earlier split of the same file in the folder a new split writes
// into. Those numbered above the new set's last part would be found with the
// new parts and joined with them; a split that stops early leaves its parts
// beside the earlier ones.
#include <QList>
#include <QString>
#include <cstdint>

namespace corvane {

// The numbers above `lastPart`, in order, of the regular files in `folder`
// named as parts of `setFileName` with `extension` (the number in decimal as
// a split writes it).
QList<int64_t> partNumbersAbove(const QString &folder, const QString &setFileName, const QString &extension,
                                int64_t lastPart);

// The question before a split over such parts (caption "Warning", Yes to
// delete them, the default).
QString earlierPartsQuestion(const QString &folder, const QString &setFileName, const QList<int64_t> &numbers,
                             int64_t newParts);
// The error when one of them cannot be deleted.
QString earlierPartNotDeletedMessage(const QString &part);

// What a split stopped by the user leaves, told after "Operation Aborted.":
// parts 1 to `written` of `parts` are new; parts `earlierFirst` to
// `earlierLast` beside them come from an earlier split (none when
// earlierLast < earlierFirst).
QString stoppedSplitMessage(int64_t written, int64_t parts, int64_t earlierFirst, int64_t earlierLast);

} // namespace corvane
