#pragma once
// A split set that has a checksum file (split/checksumfile.h) beside it: what
// the file says of the set, and the check made before such a set is merged.
// The check is about the files only; whether their bytes match is learnt by
// hashing them while they are joined.
#include "platform/sha256.h"
#include "split/checksumfile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

struct SetChecksums {
    QString file;               // the checksum file's path
    QStringList parts;          // the parts it lists, full paths, in part order
    QList<Sha256Digest> partDigests;
    std::optional<Sha256Digest> whole; // the line under the merged file's name
};

// What lies at the checksum file's path of the set merged into `mergedName`.
// Only a file that is read whole as checksum lines and lists at least one
// part is used; one that lists no part (empty, or only the merged file's own
// line) or cannot be read whole is said so on the page, and the merge
// checks nothing in its name.
enum class ChecksumFileFinding { None, Usable, ListsNoPart, Unreadable };
struct SetChecksumFile {
    ChecksumFileFinding finding = ChecksumFileFinding::None;
    std::optional<SetChecksums> checksums; // when usable
};
// Every line but the merged file's own names a part. Raises nothing.
SetChecksumFile findSetChecksums(const QString &mergedName);
// The checksum file read whole, for a check of it on its own: nothing when
// no regular file stands there; raises the reading failure, or the line that
// is not a checksum line.
std::optional<SetChecksums> readSetChecksums(const QString &mergedName);

// Sizes of files, nothing when no regular file stands at the path.
using SizeOf = std::function<std::optional<int64_t>(const QString &)>;

// Why the listed parts cannot be merged as the set the checksum file
// describes, or nothing when they can: every part it lists is present with a
// size a split makes (all but the last as large as the first, the last no
// larger), the page lists exactly those parts in that order, and no unlisted
// part follows the last. A checksum file that lists no part (only the merged
// file's own line) leaves the parts unchecked.
// Parts cut at line ends (join/splitsetfit.h) have sizes of their own: only
// their presence is checked.
std::optional<QString> setCheckFailure(const SetChecksums &checksums, const QStringList &listedParts,
                                       const SizeOf &sizeOf, bool cutAtLineEnds = false);

// What the digests computed while the set was joined say: nothing when they
// match the checksum file, else the number (from 0) of the first part that
// differs (parts are compared only when the file lists them), or -1 when
// only the whole file's own line differs.
std::optional<qsizetype> joinedSetDifference(const SetChecksums &checksums, const QList<Sha256Digest> &partDigests,
                                             const Sha256Digest &whole);
// The error that ends such a merge: `target` was not written, the joined
// bytes are kept at `keptAs`.
QString joinedSetMismatchMessage(const SetChecksums &checksums, qsizetype difference, const QString &target,
                                 const QString &keptAs);
// Where a merge that differs from its checksums keeps the joined bytes.
QString mismatchKeptName(const QString &target);

// What the auto-merge page shows of the set it found: "N parts, X bytes",
// then ", checksums present" when it has a usable checksum file, or what
// is wrong with the one it has.
QString setSummaryText(qsizetype parts, int64_t bytes, ChecksumFileFinding checksums);

} // namespace corvane
