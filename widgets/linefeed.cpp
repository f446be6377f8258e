#include "widgets/linefeed.h"

#include <QPlainTextEdit>

namespace corvane {

LineFeed::LineFeed(QPlainTextEdit &box, std::chrono::milliseconds interval) : box_(box), interval_(interval) {}

LineFeed::~LineFeed() { show(); }

void LineFeed::clear()
{
    waiting_.clear();
    box_.clear();
    lastShown_.reset();
}

void LineFeed::add(const QString &line) { waiting_ << line; }

void LineFeed::showIfDue()
{
    if (waiting_.isEmpty())
        return;
    // The first line of a run shows at once.
    if (!lastShown_ || Clock::now() - *lastShown_ >= interval_)
        show();
}

void LineFeed::show()
{
    lastShown_ = Clock::now();
    if (waiting_.isEmpty())
        return;
    // One append of several lines: one layout and one scroll for the batch.
    box_.appendPlainText(waiting_.join(QLatin1Char('\n')));
    waiting_.clear();
}

} // namespace corvane
