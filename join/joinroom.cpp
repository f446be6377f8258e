/*
 * Treats the join as one planned write, whose single file is as large as all sources together, and
 * measures it against the target folder's volume. The size and name refusals leave by exception
 * before free space is weighed, so no question is put for a join they stop.
 */
#include "join/joinroom.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "platform/paths.h"
#include "split/targetroom.h"

namespace corvane {

bool checkJoinRoom(const QStringList &sources, const QString &target, DialogService &dialogs)
{
    PlannedWrite write;
    write.folder = path::extractFilePath(target);
    write.names << path::extractFileName(target);
    for (const QString &source : sources)
        write.totalBytes += regularFileSize(source).value_or(0);
    write.largestFile = write.totalBytes;
    const VolumeFacts facts = volumeFacts(write.folder);
    if (fileSizeLimitPassed(write, facts))
        throw Error(QStringLiteral("The joined file \"%1\" would hold %2 bytes, but the file system of its folder "
                                   "is %3. Nothing was written: choose a target folder on another disk.")
                        .arg(target, groupedNumber(write.totalBytes), fileSizeLimitText(facts)));
    refuseNameTooLong(write, facts);
    // Where the old target's room would make enough, the question is whether
    // to delete it first (asked later), not whether to go on.
    const int64_t oldTarget = regularFileSize(target).value_or(0);
    // With 10 bytes free, an old target of 50 and 55 to write, 10 + 50 >= 55 holds and no warning
    // is given here.
    if (facts.freeBytes && *facts.freeBytes + oldTarget >= write.totalBytes && oldTarget > 0)
        return true;
    if (const std::optional<QString> warning = lowSpaceWarning(write, facts))
        return dialogs.warnDefaultNo(*warning);
    return true;
}

} // namespace corvane
