#pragma once
// Lines added to a read-only text box, such as the names of the parts a
// split writes: kept as they come and appended a batch at a time, at most
// every `interval`, since appending and drawing one line at a time would
// cost more than writing a small part. Whatever waits is appended by show()
// and when the feed ends.
#include <QStringList>
#include <chrono>
#include <optional>

class QPlainTextEdit;

namespace corvane {

class LineFeed {
public:
    LineFeed(QPlainTextEdit &box, std::chrono::milliseconds interval);
    ~LineFeed();
    LineFeed(const LineFeed &) = delete;
    LineFeed &operator=(const LineFeed &) = delete;

    // Empties the box, and drops what waits.
    void clear();
    void add(const QString &line);
    // Appends what waits when the last batch is `interval` old.
    void showIfDue();
    // Appends what waits now.
    void show();

private:
    using Clock = std::chrono::steady_clock;
    QPlainTextEdit &box_;
    const std::chrono::milliseconds interval_;
    QStringList waiting_;
    std::optional<Clock::time_point> lastShown_;
};

} // namespace corvane
