#pragma once
// The longest stretch the window's thread went without processing events
// during an engine run. A timer asks for the thread every millisecond; the
// stretch is the longest time between two of its answers (and from the
// run's start to the first, and from the last to the run's end). While no
// events are processed the window neither repaints nor answers the desktop.
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>

class EventGaps {
public:
    using Clock = std::chrono::steady_clock;

    EventGaps()
    {
        probe_.setTimerType(Qt::PreciseTimer);
        probe_.setInterval(1);
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            note();
            last_ = Clock::now();
        });
    }

    void startRun()
    {
        start_ = last_ = Clock::now();
        longest_ = {};
        longestEnd_ = {};
        calls_ = 0;
        probe_.start();
    }
    // Processes all events, as the window does between units of a run.
    void processEvents()
    {
        QCoreApplication::processEvents();
        ++calls_;
    }
    void endRun()
    {
        note();
        probe_.stop();
    }

    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    // When the longest stretch ended, in seconds from the run's start.
    double longestEndedAt() const { return std::chrono::duration<double>(longestEnd_).count(); }
    // How often the run processed events between its units.
    int calls() const { return calls_; }

private:
    void note()
    {
        const Clock::time_point now = Clock::now();
        if (now - last_ > longest_) {
            longest_ = now - last_;
            longestEnd_ = now - start_;
        }
    }

    QTimer probe_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
    Clock::duration longestEnd_{};
    int calls_ = 0;
};
