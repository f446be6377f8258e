#include "manualjoin/addingfile.h"

#include "platform/backgroundjob.h"
#include "platform/warmheap.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <thread>

namespace corvane {

namespace {
// The memory warmed in one slice: a few milliseconds of page faults.
constexpr int64_t kWarmSlice = int64_t(4) << 20;
// How often the caption follows the add: each change repaints the window.
constexpr int kCaptionInterval = 100;
constexpr std::chrono::milliseconds kTickInterval{50};
} // namespace

AddingFile::AddingFile(QWidget &window, QWidget &document, QLabel &caption, std::function<void()> takeHeldInput)
    : window_(window), document_(document), caption_(caption), captionText_(caption.text()),
      takeHeldInput_(std::move(takeHeldInput))
{
    started_.start();
}

void AddingFile::beBusy()
{
    if (busy_)
        return;
    busy_ = true;
    focus_ = QApplication::focusWidget();
    window_.setEnabled(false);
    document_.hide();
}

void AddingFile::show(int permille)
{
    if (shown_.isValid() && shown_.elapsed() < kCaptionInterval)
        return;
    shown_.start();
    caption_.setText(QStringLiteral("%1 %2 %").arg(captionText_).arg(permille / 10));
}

bool AddingFile::waitFor(BackgroundJob &job, int from, int span, const std::function<bool()> &stopRequested,
                         WarmHeap &warm)
{
    // A quick job is waited for without answering at all.
    while (!busy_ && !job.isFinished()) {
        if (started_.elapsed() >= kQuietTime.count())
            beBusy();
        else if (warm.warmSome(kWarmSlice))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto progress = [&] { show(from + int(job.bytesDone()) * span / 1000); };
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (busy_ && dispatcher && !job.isFinished()) {
        progress();
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            progress();
            if (stopRequested())
                job.requestStop();
        });
        ticks.start(kTickInterval);
        // The end wakes the loop at once, however long its wait would be.
        job.whenFinished([dispatcher] { dispatcher->wakeUp(); });
        while (!job.isFinished()) {
            const bool warming = !warm.warmSome(kWarmSlice);
            QCoreApplication::processEvents(warming ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
        }
    }
    // Also makes sure the worker has left the wake-up above.
    job.wait();
    return !stopRequested();
}

void AddingFile::finishWarming(WarmHeap &warm, int permille)
{
    while (!warm.warmSome(kWarmSlice))
        between(permille);
}

void AddingFile::between(int permille)
{
    if (!busy_ && started_.elapsed() >= kQuietTime.count())
        beBusy();
    if (!busy_)
        return;
    show(permille);
    QCoreApplication::processEvents();
}

void AddingFile::end()
{
    if (!busy_)
        return;
    // What came meanwhile meets the disabled window and goes nowhere.
    takeHeldInput_();
    caption_.setText(captionText_);
    document_.show();
    window_.setEnabled(true);
    if (focus_)
        focus_->setFocus();
    busy_ = false;
}

} // namespace corvane
