#pragma once
// A run's progress line on the console, in the pages' words ("Part 2 of 7 ·
// 1.4 GB of 4.7 GB · 95.3 MB/s · about 35 s left"), drawn a few times a
// second while standard error is a terminal.
#include "app/progressline.h"
#include "cli/consoleoutput.h"
#include "platform/unitofwork.h"

#include <QElapsedTimer>

namespace corvane::cli {

class ConsoleProgress {
public:
    explicit ConsoleProgress(ConsoleOutput &output);
    // Follows this run's progress from now on.
    void follow(const RunProgress &progress);
    // Draws the line when it is due.
    void update();
    // Takes the line away.
    void finish();

private:
    ConsoleOutput &output_;
    const RunProgress *progress_ = nullptr;
    ProgressLineFollower follower_;
    QElapsedTimer clock_;
    qint64 drawnAt_ = -1;
};

} // namespace corvane::cli
