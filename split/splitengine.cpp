#include "split/splitengine.h"

#include "platform/error.h"
#include "platform/filenames.h"
#include "platform/filestream.h"
#include "platform/progress.h"
#include "platform/hashfeed.h"
#include "split/checksumfile.h"
#include "split/joinscriptfiles.h"
#include "split/partsize.h"
#include "split/splitchecksums.h"
#include "split/splitroom.h"

#include <algorithm>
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

} // namespace

void splitFile(const QString &sourcePath, int64_t partSize, SplitHost &host, const path::Rules &rules)
{
    if (partSize < 1 || partSize > kMaxPartSize)
        throw Error(partSizeLimitMessage());
    // The extension is the chosen file's, read once. The output folder's
    // volume must take the parts, before anything shows.
    const PartNaming startNaming = host.partNaming();
    const std::optional<int64_t> fitting = checkSplitRoom(sourcePath, partSize, startNaming, host, rules);
    if (!fitting)
        return;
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
    QString scriptsNotWritten;
    try {
        source = FileStream::openRead(sourcePath);
        const QString extension = path::extractFileExt(startNaming.chosenFileName, rules);
        const int64_t size = source->size();
        const int64_t parts = partCount(size, partSize);
        if (parts > kMaxPartCount)
            throw Error(partCountLimitMessage());
        setUpBar(bar, parts);
        progress.units = parts;
        progress.totalBytes = size;

        QString setFileName, checksumPath; // of the first part's naming
        // Lane 0 hashes each part, lane 1 the whole file.
        std::optional<HashFeed> hashes;
        if (host.writeChecksums())
            hashes.emplace(2);
        QList<ChecksumLine> checksums;
        JoinScriptSet scripts;

        for (int64_t k = 1; k <= parts; ++k) {
            stepForUnitOfWork(bar);
            progress.unit = k;
            bar.setShown(true);
            const PartNaming naming = host.partNaming();
            const QString name = partFileName(naming, k, extension, rules);
            host.processEvents();
            const bool closing = host.closeRequested();
            if (host.abortRequested() || closing) {
                bar.setShown(false);
                host.setMainWindowEnabled(true);
                host.closeBusyDialog();
                // A user who closed the window expects no further box.
                if (!closing)
                    host.plainMessage(operationAbortedMessage());
                source->close();
                return;
            }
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
            if (k == 1) {
                setFileName = path::extractFileName(naming.chosenFileName, rules);
                checksumPath = splitChecksumFilePath(naming, rules);
                removeStaleChecksumFile(checksumPath, setFileName, extension);
                removeStaleJoinScripts(path::extractFilePath(name, rules), setFileName);
            }
            part = FileStream::create(name);
            const int64_t length = std::min(partSize, size - source->position());
            // Closed by the worker: a slow disk may write the part out as it
            // is closed. Its claim goes here.
            copyUnitOfWork(*part, *source, length, bar, progress, host, TargetAfterCopy::Closed,
                           hashes ? &*hashes : nullptr);
            part->close();
            scripts.partNames << path::extractFileName(name, rules);
            scripts.partSizes << length;
            if (hashes)
                checksums << ChecksumLine{path::extractFileName(name, rules), hashes->finish(0)};
        }
        source->close();
        if (hashes && unrepresentablePart.isEmpty()) {
            checksums << ChecksumLine{setFileName, hashes->finish(1)};
            writeChecksumFile(checksumPath, checksums);
        }
        if (host.writeJoinScripts() && unrepresentablePart.isEmpty()) {
            scripts.fileName = setFileName;
            scripts.checksumFileName = path::extractFileName(checksumPath, rules);
            scriptsNotWritten = writeJoinScripts(path::extractFilePath(checksumPath, rules), scripts);
        }
    } catch (...) {
        if (part)
            part->close();
        if (source)
            source->close();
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
    if (!scriptsNotWritten.isEmpty())
        host.plainMessage(scriptsNotWritten);
}

} // namespace corvane
