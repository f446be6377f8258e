/*
 * Checks a split against its output folder's volume before the split starts. The split is first
 * described as a PlannedWrite, then compared with the volume's facts in a fixed order: file size
 * limit, name lengths, free space. Accepting a smaller part size replaces the plan, so the later
 * checks judge the new one. The host supplies the options that add files and answers the
 * questions.
 */
#include "split/splitroom.h"

#include "platform/filestream.h"
#include "split/checksumfile.h"
#include "split/joinscripts.h"
#include "split/partsize.h"
#include "split/splitchecksums.h"
#include "split/splitengine.h"
#include "split/targetroom.h"

#include <algorithm>

namespace corvane {

namespace {

// What the split writes: every part (the last one has the longest name),
// the checksum file and the scripts it is asked for.
PlannedWrite plannedSplit(int64_t sourceSize, int64_t partSize, const PartNaming &naming, SplitHost &host,
                          const path::Rules &rules)
{
    const QString extension = path::extractFileExt(naming.chosenFileName, rules);
    const QString firstPart = partFileName(naming, 1, extension, rules);
    const QString setFileName = path::extractFileName(naming.chosenFileName, rules);
    PlannedWrite write;
    write.folder = path::extractFilePath(firstPart, rules);
    write.names << path::extractFileName(firstPart, rules)
                << path::extractFileName(partFileName(naming, partCount(sourceSize, partSize), extension, rules),
                                         rules);
    if (host.writeChecksums())
        write.names << path::extractFileName(splitChecksumFilePath(naming, rules), rules);
    if (host.writeJoinScripts())
        write.names << posixJoinScriptName(setFileName) << windowsJoinScriptName(setFileName);
    // A source smaller than one part caps the largest file: 1,000 bytes split into parts of
    // 5,000,000,000 plan a 1,000-byte file, so the size limit is not raised needlessly.
    write.largestFile = std::min(partSize, sourceSize);
    write.totalBytes = sourceSize;
    return write;
}

QString fittingPartSizeOffer(const PlannedWrite &write, const VolumeFacts &facts, int64_t fitting)
{
    return QStringLiteral("The parts would hold %1 bytes each, but the file system of the output folder \"%2\" is "
                          "%3.\r\n\r\nSplit into parts of %4 bytes instead?")
        .arg(groupedNumber(write.largestFile), write.folder, fileSizeLimitText(facts), groupedNumber(fitting));
}

} // namespace

std::optional<int64_t> checkSplitRoom(const QString &sourcePath, int64_t partSize, const PartNaming &naming,
                                      SplitHost &host, const path::Rules &rules)
{
    const std::optional<int64_t> sourceSize = regularFileSize(sourcePath);
    if (!sourceSize)
        return partSize;
    PlannedWrite write = plannedSplit(*sourceSize, partSize, naming, host, rules);
    const VolumeFacts facts = volumeFacts(write.folder);
    if (const std::optional<int64_t> limit = fileSizeLimitPassed(write, facts)) {
        const int64_t fitting = std::min(*limit, kMaxPartSize);
        if (!host.confirmBeforeStart(fittingPartSizeOffer(write, facts, fitting)))
            return std::nullopt;
        partSize = fitting;
        host.partSizeChosen(partSize);
        // Smaller parts can mean more of them and so a longer last name. The folder does not
        // depend on the part size, so the facts already read still apply.
        write = plannedSplit(*sourceSize, partSize, naming, host, rules);
    }
    // Comes before the space question, so the user is not asked about a split that a name then
    // stops.
    refuseNameTooLong(write, facts);
    if (const std::optional<QString> warning = lowSpaceWarning(write, facts)) {
        if (!host.warnBeforeStart(*warning))
            return std::nullopt;
    }
    return partSize;
}

} // namespace corvane
