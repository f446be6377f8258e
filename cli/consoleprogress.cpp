/*
 * Limits how often a run's progress line is redrawn. follow() keeps only a pointer, so the
 * RunProgress must live until finish() or the next follow(); without one, update() does nothing.
 */
#include "cli/consoleprogress.h"

#include "platform/numfmt.h"

namespace corvane::cli {

namespace {

constexpr qint64 kRedrawMilliseconds = 200;

} // namespace

ConsoleProgress::ConsoleProgress(ConsoleOutput &output) : output_(output), follower_(userDecimalSeparator()) {}

void ConsoleProgress::follow(const RunProgress &progress)
{
    progress_ = &progress;
    clock_.start();
    drawnAt_ = -1;
}

void ConsoleProgress::update()
{
    if (!progress_ || !output_.showsProgress())
        return;
    const qint64 now = clock_.elapsed();
    // The -1 lets the first call draw at once; after a draw at 400 ms the next waits until 600 ms.
    if (drawnAt_ >= 0 && now - drawnAt_ < kRedrawMilliseconds)
        return;
    drawnAt_ = now;
    output_.showProgress(follower_.lineAt(*progress_, std::chrono::milliseconds(now)));
}

void ConsoleProgress::finish()
{
    progress_ = nullptr;
    output_.clearProgress();
}

} // namespace corvane::cli
