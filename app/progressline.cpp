/*
 * Turns readings of a run's progress into one line of text. While the parts are still being
 * planned a reading yields the planning line alone; later readings feed the speed meter first, and
 * its result, once there is one, adds the speed and the time left. The follower keeps the meter's
 * samples between calls, so each run needs its own.
 */
#include "app/progressline.h"

#include "textcore/sizetext.h"

#include <cmath>

namespace corvane {

namespace {

// The speed is measured over this stretch of the run.
constexpr std::chrono::milliseconds kSpeedWindow{3000};
constexpr std::chrono::milliseconds kFirstSpeedAfter{1000};

const QString kDot = QStringLiteral(" \u00b7 ");

} // namespace

void SpeedMeter::sample(std::chrono::milliseconds at, int64_t bytesDone)
{
    // With readings at 0, 1000, 2000, 3000 and 4000 ms, the last one drops that at 0, since the
    // one at 1000 is now 3000 ms old; the speed then spans 1000 to 4000.
    samples_.emplace_back(at, bytesDone);
    // Keep the newest sample that is at least a window old, as the start.
    while (samples_.size() > 2 && at - samples_[1].first >= kSpeedWindow)
        samples_.pop_front();
}

std::optional<double> SpeedMeter::bytesPerSecond() const
{
    if (samples_.size() < 2)
        return std::nullopt;
    const auto span = samples_.back().first - samples_.front().first;
    // This also keeps a span of zero out of the division below.
    if (span < kFirstSpeedAfter)
        return std::nullopt;
    return double(samples_.back().second - samples_.front().second) * 1000.0 / double(span.count());
}

QString timeLeftText(std::chrono::seconds left)
{
    const int64_t seconds = std::max<int64_t>(left.count(), 1);
    if (seconds < 60)
        return QStringLiteral("about %1 s left").arg(seconds);
    // Rounds to the nearest minute: 89 s gives 1, 90 s gives 2, and 3570 s gives 60, shown as 1 h
    // 0 min.
    const int64_t minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("about %1 min left").arg(minutes);
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

QString progressLine(const RunProgress &reading, std::optional<double> bytesPerSecond, QChar decimalSeparator)
{
    const QString units = reading.unitsAbout ? QStringLiteral("about %1").arg(reading.units) : QString::number(reading.units);
    QString line = QStringLiteral("Part %1 of %2").arg(reading.unit).arg(units) + kDot
        + shortSizeText(reading.bytesDone, decimalSeparator) + QStringLiteral(" of ")
        + shortSizeText(reading.totalBytes, decimalSeparator);
    if (!bytesPerSecond)
        return line;
    line += kDot + shortSizeText(int64_t(std::llround(*bytesPerSecond)), decimalSeparator) + QStringLiteral("/s");
    const int64_t left = reading.totalBytes - reading.bytesDone;
    // Below one byte a second the time left is omitted, so a stalled run never divides by zero.
    if (*bytesPerSecond >= 1 && left > 0)
        line += kDot + timeLeftText(std::chrono::seconds(int64_t(std::ceil(double(left) / *bytesPerSecond))));
    return line;
}

QString planningLine(const RunProgress &reading, QChar decimalSeparator)
{
    return QStringLiteral("Finding where the parts end") + kDot + shortSizeText(reading.planned, decimalSeparator)
        + QStringLiteral(" of ") + shortSizeText(reading.totalBytes, decimalSeparator);
}

QString ProgressLineFollower::lineAt(const RunProgress &progress, std::chrono::milliseconds at)
{
    // The reading before a split's parts copies nothing: no speed of it.
    if (progress.planned >= 0)
        return planningLine(progress, decimalSeparator_);
    // Sampled even before the first unit, when the line is still empty, so that the speed has its
    // starting point.
    speed_.sample(at, progress.bytesDone);
    if (progress.unit < 1)
        return QString();
    return progressLine(progress, speed_.bytesPerSecond(), decimalSeparator_);
}

} // namespace corvane
