/*
 * Holds a split set against its checksum file, in two stages. Before the join, the file's lines
 * are read into a list of part paths and digests, and that list is compared with the parts on disk
 * by size, name and count. After the join, the digests computed from the bytes are compared with
 * the listed ones. Both stages go by position, so the order of lines in the checksum file is the
 * order of the parts. Failures come back as values, from which the message for the user is made.
 */
#include "join/setcheck.h"

#include "join/mergediscovery.h"
#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"

namespace corvane {

namespace {

QString missingPartMessage(const QString &part, const SetChecksums &checksums)
{
    return QStringLiteral("The part \"%1\" is missing. The checksum file \"%2\" lists %3 parts, and all of them "
                          "must lie beside the first part before the set can be joined.")
        .arg(part, checksums.file, QString::number(checksums.parts.size()));
}

QString misfitPartMessage(const QString &part, int64_t size, int64_t firstSize, const SetChecksums &checksums)
{
    return QStringLiteral("The part \"%1\" holds %2 bytes, so it is not the part the checksum file \"%3\" lists: "
                          "a split makes every part but the last as large as the first one (%4 bytes), and the "
                          "last one no larger.")
        .arg(part, QString::number(size), checksums.file, QString::number(firstSize));
}

QString unlistedPartMessage(const QString &part, const SetChecksums &checksums)
{
    return QStringLiteral("The part \"%1\" is not listed in the checksum file \"%2\", which lists %3 parts. It may "
                          "be left from another split of the same file (or the checksum file from an earlier "
                          "one). Move the files that do not belong away and open the first part again.")
        .arg(part, checksums.file, QString::number(checksums.parts.size()));
}

QString listDiffersMessage(const QString &part, qsizetype number, const SetChecksums &checksums)
{
    // All values are filled in by one call, so a percent sign in a path is not taken for a
    // placeholder, as it could be in chained calls.
    return QStringLiteral("The parts listed here do not match the checksum file \"%1\", which names \"%2\" as "
                          "part %3. Open the first part again.")
        .arg(checksums.file, part, QString::number(number));
}

} // namespace

std::optional<SetChecksums> readSetChecksums(const QString &mergedName)
{
    const QString file = checksumFilePath(mergedName);
    // No regular file here means a set without checksums, which differs from a file that is there
    // but fails to read: that raises an Error, and findSetChecksums turns it into its own finding.
    if (!isRegularFile(file))
        return std::nullopt;
    const QString folder = path::extractFilePath(mergedName);
    const QString mergedFileName = path::extractFileName(mergedName);
    SetChecksums checksums;
    checksums.file = file;
    for (const ChecksumLine &line : readChecksumFile(file)) {
        // The line with the merged file's own name carries the digest of the whole; every other
        // line counts as a part, whatever its name looks like.
        if (line.name == mergedFileName) {
            checksums.whole = line.digest;
        } else {
            // The folder is put in front so that the paths can be compared as strings with those
            // found on disk. Path and digest are appended together, which keeps index i of both
            // lists on the same part.
            checksums.parts << folder + line.name;
            checksums.partDigests << line.digest;
        }
    }
    return checksums;
}

SetChecksumFile findSetChecksums(const QString &mergedName)
{
    std::optional<SetChecksums> checksums;
    try {
        checksums = readSetChecksums(mergedName);
    } catch (const Error &) {
        return {ChecksumFileFinding::Unreadable, std::nullopt};
    }
    if (!checksums)
        return {};
    // A file that lists only the merged file ends here too, so its digest of the whole is not
    // handed on.
    if (checksums->parts.isEmpty())
        return {ChecksumFileFinding::ListsNoPart, std::nullopt};
    return {ChecksumFileFinding::Usable, checksums};
}

// Checks the listed parts on disk first, then the caller's list against them, and reports the
// first difference. The order matters: a missing part is named as missing before the shorter list
// it causes could be reported as a mismatch.
std::optional<QString> setCheckFailure(const SetChecksums &checksums, const QStringList &listedParts,
                                       const SizeOf &sizeOf, bool cutAtLineEnds)
{
    const QStringList &parts = checksums.parts;
    if (parts.isEmpty())
        return std::nullopt;
    std::optional<int64_t> firstSize;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The size doubles as the test of existence: no value means the part is missing.
        const std::optional<int64_t> size = sizeOf(parts.at(i));
        if (!size)
            return missingPartMessage(parts.at(i), checksums);
        if (!firstSize)
            firstSize = size;
        const bool last = i == parts.size() - 1;
        // With a first part of 100 bytes, the sizes 100, 100, 40 pass; 100, 90, 40 fail at part 2,
        // and 100, 100, 120 at part 3. A lone part is compared with itself and passes. Parts cut
        // at line ends vary in size, so for them only existence is checked.
        if (!cutAtLineEnds && (last ? *size > *firstSize : *size != *firstSize))
            return misfitPartMessage(parts.at(i), *size, *firstSize, checksums);
    }
    for (qsizetype i = 0; i < listedParts.size(); ++i) {
        if (i >= parts.size())
            return unlistedPartMessage(listedParts.at(i), checksums);
        if (listedParts.at(i) != parts.at(i))
            return listDiffersMessage(parts.at(i), i + 1, checksums);
    }
    // An empty `listedParts` also leaves here, as `parts` is not empty, so first() below has an
    // element to return.
    if (listedParts.size() < parts.size())
        return listDiffersMessage(parts.at(listedParts.size()), listedParts.size() + 1, checksums);
    // A part that turned up after the set was listed.
    const QString next = partCandidate(listedParts.first(), listedParts.size() + 1);
    // In a path without the first-part marker nothing is replaced, and `next` would be part 1
    // itself, reported as unlisted.
    if (next != listedParts.first() && sizeOf(next))
        return unlistedPartMessage(next, checksums);
    return std::nullopt;
}

// Gives the index from 0 of the first part that differs, -1 when only the whole does, and nothing
// when no difference is found. Parts come first because they tell the user which file to look at.
std::optional<qsizetype> joinedSetDifference(const SetChecksums &checksums, const QList<Sha256Digest> &partDigests,
                                             const Sha256Digest &whole)
{
    // Digests are paired by position, which needs equal counts; with unequal ones the digest of
    // the whole alone decides, if the file lists it.
    if (partDigests.size() == checksums.partDigests.size()) {
        for (qsizetype i = 0; i < partDigests.size(); ++i)
            if (partDigests.at(i) != checksums.partDigests.at(i))
                return i;
    }
    if (checksums.whole && *checksums.whole != whole)
        return -1;
    return std::nullopt;
}

QString joinedSetMismatchMessage(const SetChecksums &checksums, qsizetype difference, const QString &target,
                                 const QString &keptAs)
{
    const QString kept = QStringLiteral(" Nothing was written to \"%1\"; the joined bytes are kept as \"%2\" for you "
                                        "to inspect.")
                             .arg(target, keptAs);
    // The -1 for the whole file fails this range test and gets the general text below. An index of
    // 2 is shown as part 3.
    if (difference >= 0 && difference < checksums.parts.size())
        return QStringLiteral("The joined file is not the file that was split: part %1 of %2, \"%3\", differs from "
                              "the checksum file \"%4\".")
                   .arg(QString::number(difference + 1), QString::number(checksums.parts.size()),
                        checksums.parts.at(difference), checksums.file)
            + kept;
    // `kept` is joined on after the placeholders are filled, so the paths it holds are not
    // searched for any.
    return QStringLiteral("The joined file is not the file that was split: its SHA-256 checksum differs from the one "
                          "in the checksum file \"%1\".")
               .arg(checksums.file)
        + kept;
}

// The suffix goes after the full name, so movie.avi gives movie.avi.checksum-mismatch in the same
// folder.
QString mismatchKeptName(const QString &target) { return target + QStringLiteral(".checksum-mismatch"); }

QString setSummaryText(qsizetype parts, int64_t bytes, ChecksumFileFinding checksums)
{
    QString text = parts == 1 ? QStringLiteral("1 part") : QStringLiteral("%1 parts").arg(parts);
    text += QStringLiteral(", %1 bytes").arg(bytes);
    // A set without a checksum file adds nothing: three parts of 10 bytes give "3 parts, 30
    // bytes".
    switch (checksums) {
    case ChecksumFileFinding::None: break;
    case ChecksumFileFinding::Usable: text += QStringLiteral(", checksums present"); break;
    case ChecksumFileFinding::ListsNoPart: text += QStringLiteral(", the checksum file lists no part"); break;
    case ChecksumFileFinding::Unreadable: text += QStringLiteral(", the checksum file cannot be read"); break;
    }
    return text;
}

} // namespace corvane
