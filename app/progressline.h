#pragma once
// How far a split or join is, in words, for the busy dialog and the join
// pages: "Part k of n · X of Y · S/s · about T left". The speed is measured
// over the last seconds of the run, so the time left follows a disk that
// slows down or speeds up.
#include <QChar>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace corvane {

// Where a run stands: unit k of n (from 1; 0 before the first), and the
// bytes copied of all it is to copy.
struct ProgressReading {
    int64_t unit = 0;
    int64_t units = 0;
    int64_t bytesDone = 0;
    int64_t totalBytes = 0;
};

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

QString progressLine(const ProgressReading &reading, std::optional<double> bytesPerSecond, QChar decimalSeparator);

} // namespace corvane
