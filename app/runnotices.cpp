/*
 * Builds the notice's title and body from plain values, and decides separately whether to show it,
 * keeping no state between calls.
 */
#include "app/runnotices.h"

#include "join/joinengine.h"
#include "platform/dialogservice.h"
#include "platform/paths.h"

namespace corvane {

RunNotice splitFinishedNotice(const QString &source, int64_t parts, const QString &folder)
{
    // A count of 1 gives "1 part"; 0 or 2 gives "parts".
    return {QStringLiteral("Split finished"),
            QStringLiteral("%1 was split into %2 %3 in %4")
                .arg(path::extractFileName(source))
                .arg(parts)
                .arg(parts == 1 ? QStringLiteral("part") : QStringLiteral("parts"), folder)};
}

RunNotice joinFinishedNotice(const QString &target)
{
    return {QStringLiteral("Join finished"), joinDoneText(target)};
}

RunNotice runFailedNotice(RunKind kind, const QString &errorText)
{
    return {kind == RunKind::Split ? QStringLiteral("Split failed") : QStringLiteral("Join failed"),
            failureReportText(errorText)};
}

bool noticeWanted(std::chrono::milliseconds took, std::chrono::milliseconds after, bool programActive, bool closing)
{
    // The limit itself counts: with `after` at 10000 ms, a run of 10000 ms is told and one of 9999
    // ms is not.
    return took >= after && !programActive && !closing;
}

} // namespace corvane
