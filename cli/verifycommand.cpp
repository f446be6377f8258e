// corvane verify: every part of a set and the whole file checked against the
// set's checksum file, as a merge checks them, without joining.
#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleprogress.h"
#include "cli/consolerunhost.h"
#include "join/mergestart.h"
#include "join/repeatedline.h"
#include "join/splitsetfit.h"
#include "platform/filestream.h"
#include "platform/hashfeed.h"
#include "platform/interruption.h"
#include "split/checksumfile.h"

namespace corvane::cli {

namespace {

const QString kChecksumSuffix = QStringLiteral(".sha256");

QString notAChecksumFileText(const QString &path)
{
    return QStringLiteral("\"%1\" is not the checksum file of a split set: its name does not end in \".sha256\".")
        .arg(path);
}

QString partDiffersText(qsizetype number, const SetChecksums &checksums)
{
    return QStringLiteral("Part %1 of %2, \"%3\", differs from the checksum file \"%4\".")
        .arg(QString::number(number), QString::number(checksums.parts.size()), checksums.parts.at(number - 1),
             checksums.file);
}

QString wholeDiffersText(const QString &mergedName, const SetChecksums &checksums)
{
    return QStringLiteral("The parts joined would not be \"%1\" as it was split: their SHA-256 checksum differs from "
                          "the one in the checksum file \"%2\".")
        .arg(mergedName, checksums.file);
}

QString fileDiffersText(const QString &file, const SetChecksums &checksums)
{
    return QStringLiteral("The file \"%1\" differs from the checksum file \"%2\".").arg(file, checksums.file);
}

QString setMatchesText(const QString &mergedName, const SetChecksums &checksums)
{
    return QStringLiteral("The %1 parts of \"%2\" and the whole file match the checksum file \"%3\".")
        .arg(QString::number(checksums.parts.size()), mergedName, checksums.file);
}

QString fileMatchesText(const QString &file, const SetChecksums &checksums)
{
    return QStringLiteral("The file \"%1\" matches the checksum file \"%2\".").arg(file, checksums.file);
}

struct Digests {
    QList<Sha256Digest> files;
    Sha256Digest whole{};
    Sha256Digest wholeLineOnce{}; // with `repeatedLine` bytes dropped from files 2 ... n
};

// Reads the files once, hashing each (lane 0), all of them one after another
// (lane 1) and, with a repeated first line, all of them with that line kept
// once (lane 2), the progress line following.
Digests digestsOf(const QStringList &files, ConsoleOutput &output, int64_t repeatedLine = 0)
{
    RunProgress run;
    run.units = files.size();
    for (const QString &file : files)
        run.totalBytes += regularFileSize(file).value_or(0);
    ConsoleProgress progress(output);
    progress.follow(run);
    HashFeed feed(repeatedLine > 0 ? 3 : 2);
    Digests digests;
    for (const QString &file : files) {
        ++run.unit;
        FileStream stream = FileStream::openRead(file);
        if (repeatedLine > 0 && run.unit > 1) {
            // The line again: in the part's digest and the plain whole only.
            QByteArray line(qsizetype(repeatedLine), Qt::Uninitialized);
            int64_t got = 0;
            for (int64_t n = 1; n > 0 && got < repeatedLine; got += n)
                n = stream.read(line.data() + got, repeatedLine - got);
            feed.feedLane(0, line.constData(), got);
            feed.feedLane(1, line.constData(), got);
            run.bytesDone += got;
        }
        for (;;) {
            if (interruptionCount() > 0)
                throw Interrupted();
            char *buffer = feed.freeBuffer();
            const int64_t got = stream.read(buffer, HashFeed::kBufferSize);
            if (got == 0)
                break;
            feed.post(buffer, got);
            run.bytesDone += got;
            progress.update();
        }
        stream.close();
        digests.files << feed.finish(0);
    }
    digests.whole = feed.finish(1);
    if (repeatedLine > 0)
        digests.wholeLineOnce = feed.finish(2);
    progress.finish();
    return digests;
}

} // namespace

int runVerify(CommandContext &context)
{
    const QString file = context.argumentPath(context.request.files.first());
    if (context.refusedAsUnrepresentable(file))
        return kExitFailure;
    if (!file.endsWith(kChecksumSuffix) || file.size() == kChecksumSuffix.size()) {
        context.output.message(notAChecksumFileText(file));
        return kExitFailure;
    }
    const QString mergedName = file.chopped(kChecksumSuffix.size());
    context.names.add(mergedName);
    // Raises the open failure, named, for a file that is missing or is no
    // regular file.
    FileStream::openRead(file).close();
    const std::optional<SetChecksums> checksums = readSetChecksums(mergedName);
    if (!checksums)
        return kExitFailure;
    context.names.add(checksums->parts);

    // A file that lists only the whole file: that file is checked.
    if (checksums->parts.isEmpty()) {
        if (!checksums->whole) {
            context.dialogs.message(MessageForm::Error, malformedChecksumFileMessage(file, 1));
            return kExitFailure;
        }
        const Digests digests = digestsOf({mergedName}, context.output);
        const bool same = digests.whole == *checksums->whole;
        context.dialogs.message(same ? MessageForm::Information : MessageForm::Error,
                                same ? fileMatchesText(mergedName, *checksums) : fileDiffersText(mergedName, *checksums));
        return same ? kExitSuccess : kExitFailure;
    }

    // The set as a merge would find it must be the set the file lists.
    const FoundSet found = findMergeSet(checksums->parts.first());
    context.names.add(partCandidate(checksums->parts.first(), found.set.parts.size() + 1));
    // Parts cut at line ends differ in size; a set with its first line
    // repeated joins into the file that was split with that line kept once.
    const std::optional<QByteArray> repeated = repeatedFirstLine(checksums->parts);
    if (const auto failure = setCheckFailure(*checksums, found.set.parts, regularFileSize,
                                             setCutAtLineEnds(checksums->parts, repeated.has_value()))) {
        context.dialogs.message(MessageForm::Error, *failure);
        return kExitFailure;
    }
    // Every part that differs is named, then the whole file.
    const Digests digests = digestsOf(checksums->parts, context.output, repeated ? repeated->size() : 0);
    bool same = true;
    for (qsizetype i = 0; i < digests.files.size(); ++i) {
        if (digests.files.at(i) != checksums->partDigests.at(i)) {
            context.dialogs.message(MessageForm::Error, partDiffersText(i + 1, *checksums));
            same = false;
        }
    }
    if (checksums->whole && *checksums->whole != digests.whole
        && !(repeated && *checksums->whole == digests.wholeLineOnce)) {
        context.dialogs.message(MessageForm::Error, wholeDiffersText(mergedName, *checksums));
        same = false;
    }
    if (!same)
        return kExitFailure;
    context.dialogs.message(MessageForm::Information, setMatchesText(mergedName, *checksums));
    return kExitSuccess;
}

} // namespace corvane::cli
