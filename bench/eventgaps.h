#pragma once
// The longest stretch an engine run went without processing events: from
// the run's start to its first event processing, between two of them, and
// from the last one to the run's end. While no events are processed the
// window neither repaints nor answers the desktop.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>

class EventGaps {
public:
    using Clock = std::chrono::steady_clock;

    void startRun()
    {
        last_ = Clock::now();
        longest_ = {};
        calls_ = 0;
    }
    // Processes events (all, or all but user input) as the window would.
    void processEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
    {
        note();
        QCoreApplication::processEvents(flags);
        ++calls_;
        last_ = Clock::now();
    }
    void endRun() { note(); }

    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    int calls() const { return calls_; }

private:
    void note() { longest_ = std::max(longest_, Clock::now() - last_); }

    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
    int calls_ = 0;
};
