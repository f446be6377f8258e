#pragma once
// How far a split or join is, in words, for the busy dialog and the join
// pages: "Part k of n · X of Y · S/s · about T left" ("of about n" while a
// split does not know its count yet). The speed is measured
// over the last seconds of the run, so the time left follows a disk that
// slows down or speeds up.
#include "platform/unitofwork.h"

#include <QChar>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace corvane {

class SpeedMeter {
public:
    // The bytes done at a moment of the run (moments only grow).
    void sample(std::chrono::milliseconds at, int64_t bytesDone);
    // Bytes a second over the last few seconds; nothing until a second has
    // been measured.
    std::optional<double> bytesPerSecond() const;

private:
    std::deque<std::pair<std::chrono::milliseconds, int64_t>> samples_;
};

// "about 40 s left", "about 3 min left", "about 1 h 5 min left".
QString timeLeftText(std::chrono::seconds left);

QString progressLine(const RunProgress &reading, std::optional<double> bytesPerSecond, QChar decimalSeparator);
// While a split reads where its parts end: "Finding where the parts end · X of Y".
QString planningLine(const RunProgress &reading, QChar decimalSeparator);

// Reads one run's progress now and then for its line: each reading is a
// sample of the speed. Nothing is told before the first unit starts.
class ProgressLineFollower {
public:
    explicit ProgressLineFollower(QChar decimalSeparator) : decimalSeparator_(decimalSeparator) {}
    // The line at moment `at` of the run (moments only grow).
    QString lineAt(const RunProgress &progress, std::chrono::milliseconds at);

private:
    QChar decimalSeparator_;
    SpeedMeter speed_;
};

} // namespace corvane
