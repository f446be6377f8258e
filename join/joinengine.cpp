#include "join/joinengine.h"

#include "join/joinpreflight.h"
#include "join/joinroom.h"
#include "join/repeatedline.h"
#include "join/targethold.h"
#include "platform/filereplacement.h"
#include "platform/filestream.h"
#include "platform/hashfeed.h"

#include <optional>

namespace corvane {

namespace {

QString concatenated(std::initializer_list<QString> pieces)
{
    QString text;
    for (const QString &piece : pieces)
        text += piece;
    return text;
}

// Step, position 1 and maximum in the order each page sets them; the bar is
// shown afterwards.
void setUpBar(PixelProgress &bar, qsizetype sourceCount, JoinPage page)
{
    const int width = bar.widthInPixels();
    const int step = sourceCount > 0 ? static_cast<int>(width / sourceCount) : 0;
    bar.setStep(step);
    if (page == JoinPage::AutoMerge) {
        bar.setPosition(1);
        bar.setMaximum(width);
    } else {
        bar.setMaximum(width);
        bar.setPosition(1);
    }
    bar.setShown(true);
}

// What one run works with.
struct Run {
    PixelProgress &bar;
    JoinHost &host;
    const std::optional<SetChecksums> &checksums;
    RunProgress progress;
    // With a checksum file: lane 0 hashes each source, lane 1 the target.
    std::optional<HashFeed> hashes;
    QList<Sha256Digest> sourceDigests;
    // The error of a merge whose bytes differ from its checksum file.
    std::optional<QString> mismatch;
    // The user chose to delete the old target before the join (no room for both).
    bool deleteTargetFirst = false;
    // Read from sources 2 ... n but not written.
    QByteArray repeatedLine;

    Run(PixelProgress &bar, JoinHost &host, const std::optional<SetChecksums> &checksums)
        : bar(bar), host(host), checksums(checksums)
    {
        host.followProgress(progress);
        if (checksums)
            hashes.emplace(2);
    }
};

// The bytes a source begins with that the target does not get.
int64_t skippedOf(size_t sourceIndex, const Run &run)
{
    return sourceIndex > 0 ? run.repeatedLine.size() : 0;
}

void copyWhole(FileStream &source, FileStream &target, Run &run, TargetAfterCopy after, int64_t skipped)
{
    source.seek(0);
    if (skipped > 0) {
        QByteArray head(qsizetype(skipped), Qt::Uninitialized);
        if (source.read(head.data(), skipped) != skipped || head != run.repeatedLine)
            throw Error(partLacksLineMessage(source.path()));
        if (run.hashes)
            run.hashes->feedLane(0, head.constData(), skipped);
    }
    copyUnitOfWork(target, source, source.size() - skipped, run.bar, run.progress, run.host, after,
                   run.hashes ? &*run.hashes : nullptr);
    if (run.hashes)
        run.sourceDigests << run.hashes->finish(0);
}

// Appends every source to the open target, one bar step per source; each
// source is closed once copied. Drawing of the window is held off while one
// source is copied. On failure the sources and the target are closed, in
// that order, and drawing is released before the error goes on.
void copySources(std::vector<FileStream> &sources, FileStream &target, Run &run)
{
    JoinHost &host = run.host;
    const size_t count = sources.size();
    for (size_t i = 0; i < count; ++i) {
        stepForUnitOfWork(run.bar);
        run.progress.unit = int64_t(i) + 1;
        host.refreshWindow();
        host.lockWindowUpdates();
        try {
            // A source of a set too large to hold open comes in at its turn.
            if (!sources[i].isOpen())
                sources[i] = FileStream::openRead(sources[i].path());
            // After the last source the worker closes the target: a slow
            // disk may write it out as it is closed. Its claim goes later.
            copyWhole(sources[i], target, run, i + 1 == count ? TargetAfterCopy::Closed : TargetAfterCopy::StaysOpen,
                      skippedOf(i, run));
            sources[i].close();
        } catch (...) {
            for (FileStream &source : sources)
                source.discard();
            target.discard();
            host.unlockWindowUpdates();
            throw;
        }
        host.unlockWindowUpdates();
    }
}

// Writes the sources into a temporary file beside the target and, once it is
// whole, closed without error and (with a checksum file) matched, renames it
// over the target. A merge that differs keeps its bytes under a name that
// says so; any failure leaves no temporary file. Either way what stood at the
// target stays as it was until the rename.
void writeTarget(std::vector<FileStream> &sources, const QString &target, TargetHold &hold, Run &run)
{
    run.progress.units = int64_t(sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
        run.progress.totalBytes += (sources[i].isOpen() ? sources[i].size()
                                                        : regularFileSize(sources[i].path()).value_or(0))
            - skippedOf(i, run);
    FileReplacement out(target);
    copySources(sources, out.stream(), run);
    if (run.hashes) {
        const Sha256Digest whole = run.hashes->finish(1);
        if (const auto difference = joinedSetDifference(*run.checksums, run.sourceDigests, whole)) {
            const QString kept = out.keepAs(mismatchKeptName(target));
            run.mismatch = joinedSetMismatchMessage(*run.checksums, *difference, target, kept);
            return;
        }
    }
    out.putInPlace();
    hold.replaced();
}

void runAutoMerge(const QStringList &sourcePaths, const QString &target, Run &run)
{
    PixelProgress &bar = run.bar;
    JoinHost &host = run.host;
    host.setControlsEnabled(false);
    host.refreshWindow();
    // After the refresh: a nested run may have started.
    std::vector<FileStream> sources = openJoinSources(sourcePaths, target);
    if (run.deleteTargetFirst)
        deleteFile(target);
    TargetHold hold(target);
    setUpBar(bar, sourcePaths.size(), JoinPage::AutoMerge);
    writeTarget(sources, target, hold, run);
    bar.setShown(false);
    // A click on "Open File" or "Join Files" held during the last source
    // meets them still disabled. (The join-any page's refresh before it
    // enables its controls does the same.)
    host.takeHeldInput();
    host.setControlsEnabled(true);
}

void runJoinAny(const QStringList &sourcePaths, const QString &target, Run &run)
{
    PixelProgress &bar = run.bar;
    JoinHost &host = run.host;
    std::vector<FileStream> sources = openJoinSources(sourcePaths, target);
    if (run.deleteTargetFirst)
        deleteFile(target);
    TargetHold hold(target);
    setUpBar(bar, sourcePaths.size(), JoinPage::JoinAny);
    host.setControlsEnabled(false);
    host.refreshWindow();
    writeTarget(sources, target, hold, run);
    bar.setPosition(bar.maximum());
    host.refreshWindow();
    host.setControlsEnabled(true);
    bar.setShown(false);
    host.refreshWindow();
}

} // namespace

QString joinConfirmationText(const QString &target)
{
    return concatenated({QStringLiteral("All files will be joined and saved into the following file: \r\n\r\n"),
                         target, QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r"),
                         QStringLiteral("\n"), QStringLiteral("Do you really want to proceed?"),
                         QStringLiteral("\r"), QStringLiteral("\n")});
}

QString joinOverwriteText(const QString &target)
{
    return concatenated({QStringLiteral("Your Target File Already Exists: \r\n\r\n"), target, QStringLiteral("\r"),
                         QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\n"),
                         QStringLiteral("If you click \"Yes\", the current file content will be lost. "
                                        "Do you really want to replace existing file?"),
                         QStringLiteral("\r"), QStringLiteral("\n")});
}

QString joinDoneText(const QString &target) { return QStringLiteral("Target File Created: ") + target; }

void joinFiles(const QStringList &sourceList, const QString &targetPath, PixelProgress &bar, JoinHost &host,
               JoinPage page, const std::optional<SetChecksums> &checksums, const QByteArray &repeatedLine)
{
    // Own copies: events processed during the run may change what the page shows.
    const QStringList sources = sourceList;
    const QString target = targetPath;

    // What the sources give: without the line repeated after the first.
    const auto joinedSize = [&](const QString &path) -> std::optional<int64_t> {
        const std::optional<int64_t> size = regularFileSize(path);
        if (!size || path == target || path == sources.first())
            return size;
        return *size - repeatedLine.size();
    };
    DialogService &dialogs = host.dialogs();
    // The target's volume must take the joined file, before anything is asked.
    if (!checkJoinRoom(sources, target, dialogs))
        return;
    if (!dialogs.confirm(joinConfirmationText(target)))
        return;
    if (fileExists(target)) {
        // A set with parts missing would replace a whole file with a shorter
        // one: asked first, with No as the answer to a hurried Enter.
        const auto mismatch = targetSizeMismatch(sources, target, joinedSize);
        if (mismatch && !dialogs.warnDefaultNo(targetSizeWarningText(target, *mismatch)))
            return;
        if (!dialogs.warn(joinOverwriteText(target)))
            return;
    }
    // The old file stays until the new one is whole; where both do not fit,
    // the user may have it deleted first.
    bool deleteTargetFirst = false;
    if (const auto room = noRoomBesideTarget(sources, target, joinedSize))
        deleteTargetFirst = dialogs.warnDefaultNo(noRoomBesideTargetText(target, *room));

    host.runStarting();
    Run run(bar, host, checksums);
    run.deleteTargetFirst = deleteTargetFirst;
    run.repeatedLine = repeatedLine;
    try {
        if (page == JoinPage::AutoMerge)
            runAutoMerge(sources, target, run);
        else
            runJoinAny(sources, target, run);
    } catch (...) {
        // A failed run leaves the page usable again.
        bar.setShown(false);
        host.takeHeldInput();
        host.setControlsEnabled(true);
        throw;
    }
    // A joined file that differs from its checksums is a failed run, also
    // for the desktop's notice, and told even to a user who closed the
    // window: the program ends only after its error box.
    if (run.mismatch) {
        host.runMismatched(*run.mismatch);
        dialogs.message(MessageForm::Error, *run.mismatch);
        return;
    }
    host.runWritten();
    // A user who closed the window during the run expects no further box.
    if (host.closeRequested())
        return;
    dialogs.plain(joinDoneText(target));
}

} // namespace corvane
