#include "join/mergestart.h"

#include "join/joinchecks.h"
#include "join/repeatedline.h"
#include "join/splitsetfit.h"
#include "platform/filenames.h"
#include "platform/filestream.h"

namespace corvane {

QString firstPartMissingMessage() { return QStringLiteral("File Doesn't Exists! You must select existing file!"); }

QString notFirstPartMessage()
{
    return QStringLiteral("This file doesn't contain the substring \"_part_1\" suffix. "
                          "Please, select the first part file!");
}

std::optional<QString> firstPartRefusal(const QString &path)
{
    if (!fileExists(path))
        return firstPartMissingMessage();
    if (!namesFirstPart(path))
        return notFirstPartMessage();
    // A named pipe, a device or a file a running join writes is no part.
    refuseIfNotReadable(path);
    return std::nullopt;
}

FoundSet findMergeSet(const QString &firstPart)
{
    FoundSet found;
    const auto isPart = [&found](const QString &candidate) {
        if (!nameIsRepresentable(candidate)) {
            found.unrepresentable = candidate;
            return false;
        }
        return isRegularFile(candidate);
    };
    found.set = discoverMergeSet(firstPart, isPart);
    return found;
}

MergeStart checkMergeStart(const QStringList &parts, const QString &mergedName, const QString &output,
                           DialogService &dialogs)
{
    MergeStart start;
    if (const auto failure = autoMergeCheck(parts, output)) {
        dialogs.message(failure->form, failure->text);
        return start;
    }
    // A set split with its first line repeated; and parts cut at line ends,
    // whose sizes differ.
    const std::optional<QByteArray> repeated = repeatedFirstLine(parts);
    const std::optional<PartMisfit> misfit = firstMisfitPart(parts, regularFileSize);
    const bool cutAtLineEnds = misfit && (repeated || partsEndAtLineEnds(parts));
    // A set with a checksum file is joined only when it is the set the file
    // lists, whole; its bytes are checked while they are joined. A file that
    // lists no part or cannot be read checks nothing (the page says so).
    start.checksums = findSetChecksums(mergedName).checksums;
    if (start.checksums) {
        if (const auto failure = setCheckFailure(*start.checksums, parts, regularFileSize, cutAtLineEnds)) {
            dialogs.message(MessageForm::Error, *failure);
            return start;
        }
    }
    // Parts of two different splits are joined only on the user's word.
    if (misfit && !cutAtLineEnds) {
        if (!dialogs.warn(mixedSetWarningText(*misfit)))
            return start;
    }
    // Kept once, the line gives back the file that was split.
    if (repeated && dialogs.confirm(keepLineOnceQuestion(parts.size(), *repeated)))
        start.repeatedLine = *repeated;
    start.go = true;
    return start;
}

} // namespace corvane
