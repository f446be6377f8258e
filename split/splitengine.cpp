#include "split/splitengine.h"

#include "platform/error.h"
#include "platform/filenames.h"
#include "platform/filestream.h"
#include "platform/progress.h"
#include "platform/hashfeed.h"
#include "split/checksumfile.h"
#include "split/earlierparts.h"
#include "split/joinscriptfiles.h"
#include "split/partsize.h"
#include "split/planahead.h"
#include "split/splitchecksums.h"
#include "split/splitroom.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace corvane {

QString operationAbortedMessage() { return QStringLiteral("Operation Aborted."); }

QString partIsSourceMessage(const QString &partName)
{
    return cannotCreateMessage(partName, QStringLiteral("It is the file being split"));
}

namespace {

void setUpBar(PixelProgress &bar, int64_t parts)
{
    const int64_t width = bar.widthInPixels();
    bar.setStep(static_cast<int>(width / parts));
    bar.setPosition(1);
    bar.setMaximum(static_cast<int>(width));
    bar.setShown(true);
}

// The wait for the next part's end is interrupted this often, so that a
// cancel or a close is taken soon while the reading goes on.
constexpr std::chrono::milliseconds kPlanSlice{200};

// What a split does about the files of an earlier split of the same file
// where its parts go, as the user answered before the first part.
struct EarlierSet {
    QString folder;      // the parts' folder, with its separator
    QString setFileName; // the chosen file's name
    QString extension;
    QString checksumPath;
    QList<int64_t> higherParts; // to be deleted once part 1 is created
};

// Asks what is needed before anything is touched, with the busy dialog out
// of the way and the window enabled: whether to delete an earlier split's
// parts numbered above this one's last, and whether to replace a file at
// the checksum file's name that is not this set's. False when the user
// said No to either: the split then changes nothing, and the window is
// left enabled without the busy dialog.
bool askBeforeFirstPart(SplitHost &host, EarlierSet &earlier, int64_t parts)
{
    earlier.higherParts = partNumbersAbove(earlier.folder, earlier.setFileName, earlier.extension, parts);
    const bool replacing = host.writeChecksums()
        && checksumFileNameIsTaken(earlier.checksumPath, earlier.setFileName, earlier.extension);
    if (earlier.higherParts.isEmpty() && !replacing)
        return true;
    host.closeBusyDialog();
    host.setMainWindowEnabled(true);
    bool goOn = true;
    if (!earlier.higherParts.isEmpty())
        goOn = host.warn(earlierPartsQuestion(earlier.folder, earlier.setFileName, earlier.higherParts, parts),
                         DefaultButton::Yes);
    if (goOn && replacing)
        goOn = host.warn(replaceChecksumFileQuestion(earlier.checksumPath, earlier.setFileName), DefaultButton::No);
    if (goOn) {
        host.showBusyDialog();
        host.setMainWindowEnabled(false);
    }
    return goOn;
}

void deleteHigherParts(const EarlierSet &earlier, const PartNaming &naming, const path::Rules &rules)
{
    for (const int64_t number : earlier.higherParts) {
        const QString part = partFileName(naming, number, earlier.extension, rules);
        if (!deleteFile(part) && isRegularFile(part))
            throw Error(earlierPartNotDeletedMessage(part));
    }
}

// The run of parts of an earlier split that follows part `written`.
int64_t earlierPartsFollowing(int64_t written, const EarlierSet &earlier, const PartNaming &naming,
                              const path::Rules &rules)
{
    int64_t last = written;
    while (isRegularFile(partFileName(naming, last + 1, earlier.extension, rules)))
        ++last;
    return last;
}

} // namespace

bool SplitHost::planFirst(const CutRule &rule, int64_t sourceSize)
{
    (void)sourceSize;
    return rule.at != CutAt::Records;
}

void splitFile(const QString &sourcePath, int64_t partSize, SplitHost &host, const path::Rules &rules)
{
    CutRule rule = host.cutRule();
    if (rule.equalParts == 0 && (partSize < 1 || partSize > kMaxPartSize))
        throw Error(partSizeLimitMessage());
    // The extension is the chosen file's, read once. The output folder's
    // volume must take the parts, before anything shows; equal parts hold
    // about a Nth of the source each.
    const PartNaming startNaming = host.partNaming();
    const int64_t knownSize = regularFileSize(sourcePath).value_or(0);
    const int64_t askedSize = rule.equalParts > 0
        ? std::max<int64_t>(1, knownSize / rule.equalParts + (knownSize % rule.equalParts != 0))
        : partSize;
    const std::optional<int64_t> fitting = checkSplitRoom(sourcePath, askedSize, startNaming, host, rules);
    if (!fitting)
        return;
    // Parts of the size offered instead, which the user took, are no longer N.
    if (*fitting != askedSize)
        rule.equalParts = 0;
    partSize = *fitting;

    PixelProgress &bar = host.progressBar();
    host.clearOutputList();
    host.showBusyDialog();
    host.setMainWindowEnabled(false);

    RunProgress progress;
    host.followProgress(progress);
    std::optional<FileStream> source;
    std::optional<FileStream> part;
    QString unrepresentablePart;
    std::optional<QString> notes; // of a split by records
    QString scriptsNotWritten;
    try {
        source = FileStream::openRead(sourcePath);
        const PartNaming &firstNaming = startNaming;
        const QString extension = path::extractFileExt(firstNaming.chosenFileName, rules);
        const int64_t size = source->size();
        EarlierSet earlier{path::extractFilePath(partFileName(firstNaming, 1, extension, rules), rules),
                           path::extractFileName(firstNaming.chosenFileName, rules), extension,
                           splitChecksumFilePath(firstNaming, rules), {}};
        int64_t written = 0; // parts
        const PlanAhead *counted = nullptr; // for the count in the stopped message
        // A cancel while the parts' ends are read, or between parts.
        const auto stops = [&] {
            host.processEvents();
            const bool closing = host.closeRequested();
            if (!host.abortRequested() && !closing)
                return false;
            bar.setShown(false);
            host.setMainWindowEnabled(true);
            host.closeBusyDialog();
            // A user who closed the window expects no further box.
            if (!closing) {
                host.plainMessage(operationAbortedMessage());
                // The parts written stand beside what was there: said.
                if (written > 0)
                    host.plainMessage(stoppedSplitMessage(
                        written, counted->partCount(), written + 1,
                        earlierPartsFollowing(written, earlier, host.partNaming(), rules)));
            }
            source->close();
            return true;
        };
        FileStream &input = *source;
        PartPlanner plan(rule, partSize, size,
                         [&input](char *buffer, int64_t count, int64_t offset) {
                             return input.readAt(buffer, count, offset);
                         });
        PlanAhead ahead(plan);
        counted = &ahead;
        // Waits until part k's end is known, taking the events between
        // slices of the wait; false when the split stops meanwhile.
        const auto knowPart = [&](int64_t k) {
            while (!ahead.knows(k)) {
                PlanAhead::Until until(ahead, k, kPlanSlice);
                host.waitForPlan(until, [&progress](int64_t done) {
                    if (progress.unit == 0)
                        progress.planned = done;
                });
                if (!ahead.knows(k) && stops())
                    return false;
            }
            ahead.rethrow();
            return true;
        };
        progress.totalBytes = size;
        progress.planned = 0;
        bool known = knowPart(host.planFirst(rule, size) ? kMaxPartCount + 1 : 1);
        // Parts of an earlier split above the ones known so far: whether
        // they lie above this set's last is known once all of it is read.
        if (known && !ahead.whole()
            && !partNumbersAbove(earlier.folder, earlier.setFileName, extension, ahead.partsKnown()).isEmpty())
            known = knowPart(kMaxPartCount + 1);
        progress.planned = -1;
        if (!known)
            return;
        const int64_t parts = ahead.partCount();
        if (parts > kMaxPartCount)
            throw Error(partCountLimitMessage());
        if (!askBeforeFirstPart(host, earlier, parts)) {
            source->close();
            return;
        }
        setUpBar(bar, parts);
        QByteArray firstLine(ahead.repeatedLineSize(), Qt::Uninitialized);
        if (!firstLine.isEmpty() && source->readAt(firstLine.data(), firstLine.size(), 0) != firstLine.size())
            throw Error(streamReadErrorMessage());
        // The count as far as it is known; it is about until the reading is whole.
        const auto countParts = [&] {
            progress.units = ahead.partCount();
            progress.unitsAbout = !ahead.whole();
            progress.totalBytes = size + (progress.units - 1) * firstLine.size();
        };
        countParts();

        // Lane 0 hashes each part, lane 1 the whole file.
        std::optional<HashFeed> hashes;
        if (host.writeChecksums())
            hashes.emplace(2);
        QList<ChecksumLine> checksums;
        JoinScriptSet scripts;

        for (int64_t k = 1;; ++k) {
            if (!knowPart(k))
                return;
            if (ahead.whole() && k > ahead.partCount())
                break;
            countParts();
            stepForUnitOfWork(bar);
            progress.unit = k;
            bar.setShown(true);
            const PartNaming naming = host.partNaming();
            const QString name = partFileName(naming, k, extension, rules);
            if (stops())
                return;
            // A name that does not come back as the same bytes could write
            // over a different file: the split ends before that part.
            if (!nameIsRepresentable(name)) {
                unrepresentablePart = name;
                break;
            }
            host.listPartName(name);
            // A part name that is a link to the source: creating the part
            // would empty the source before it is read.
            if (sameExistingFile(name, sourcePath))
                throw Error(partIsSourceMessage(name));
            part = FileStream::create(name);
            // The earlier set is broken now: its parts above this set's last
            // go, as the user agreed.
            if (k == 1)
                deleteHigherParts(earlier, naming, rules);
            if (k > 1 && !firstLine.isEmpty()) {
                part->write(firstLine.constData(), firstLine.size());
                if (hashes)
                    hashes->feedLane(0, firstLine.constData(), firstLine.size());
                progress.bytesDone += firstLine.size();
            }
            if (source->position() != ahead.partBegin(k))
                source->seek(ahead.partBegin(k));
            const int64_t length = ahead.partEnd(k) - ahead.partBegin(k);
            // Closed by the worker: a slow disk may write the part out as it
            // is closed. Its claim goes here.
            copyUnitOfWork(*part, *source, length, bar, progress, host, TargetAfterCopy::Closed,
                           hashes ? &*hashes : nullptr);
            part->close();
            scripts.partNames << path::extractFileName(name, rules);
            scripts.partSizes << length + (k > 1 ? int64_t(firstLine.size()) : 0);
            if (hashes)
                checksums << ChecksumLine{path::extractFileName(name, rules), hashes->finish(0)};
            written = k;
        }
        source->close();
        // Only a whole set changes the checksum file and the join scripts: an
        // earlier set's stay until then, and keep a merge of parts of both
        // from looking whole.
        if (unrepresentablePart.isEmpty()) {
            removeStaleJoinScripts(earlier.folder, earlier.setFileName);
            if (hashes) {
                checksums << ChecksumLine{earlier.setFileName, hashes->finish(1)};
                try {
                    writeChecksumFile(earlier.checksumPath, checksums);
                } catch (...) {
                    // The earlier set's file would vouch for parts that are gone.
                    removeStaleChecksumFile(earlier.checksumPath, earlier.setFileName, extension);
                    throw;
                }
            } else {
                removeStaleChecksumFile(earlier.checksumPath, earlier.setFileName, extension);
            }
        }
        if (unrepresentablePart.isEmpty())
            notes = recordNotes(plan);
        if (host.writeJoinScripts() && unrepresentablePart.isEmpty()) {
            // A plain join of parts that repeat the first line would keep it
            // in every part: such a set is merged by Corvane only.
            if (!firstLine.isEmpty()) {
                scriptsNotWritten = noJoinScriptsForRepeatedLineMessage();
            } else {
                scripts.fileName = earlier.setFileName;
                scripts.checksumFileName = path::extractFileName(earlier.checksumPath, rules);
                scriptsNotWritten = writeJoinScripts(path::extractFilePath(earlier.checksumPath, rules), scripts);
            }
        }
    } catch (...) {
        if (part)
            part->discard();
        if (source)
            source->discard();
        host.takeHeldInput();
        bar.setShown(false);
        host.closeBusyDialog();
        host.setMainWindowEnabled(true);
        throw;
    }
    host.takeHeldInput();
    bar.setShown(false);
    host.closeBusyDialog();
    host.setMainWindowEnabled(true);
    if (!unrepresentablePart.isEmpty())
        host.plainMessage(unrepresentableNameMessage(unrepresentablePart));
    else if (notes)
        host.tellNotes(*notes);
    if (!scriptsNotWritten.isEmpty())
        host.plainMessage(scriptsNotWritten);
}

} // namespace corvane
