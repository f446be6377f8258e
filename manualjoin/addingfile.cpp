#include "manualjoin/addingfile.h"

#include "manualjoin/textload.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace corvane {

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
    caption_.setText(QStringLiteral("%1 %2 %").arg(captionText_).arg(permille / 10));
}

bool AddingFile::waitFor(EditorTextLoad &load, int from, int span, const std::function<bool()> &stopRequested)
{
    // A quick step is waited for without answering at all.
    const auto left = kQuietTime - std::chrono::milliseconds(started_.elapsed());
    if (!busy_ && (left.count() <= 0 || !load.waitFor(left)))
        beBusy();
    const auto progress = [&] { show(from + load.permille() * span / 1000); };
    if (busy_) {
        progress();
        waitInEventLoop(load, std::chrono::milliseconds(50), [&] {
            progress();
            if (stopRequested())
                load.stop();
        });
    }
    return !stopRequested();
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
