// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is copied, except while the window is kept alive.
#include "app/Unit1.h"

#include "platform/guarded.h"

#include <QPushButton>
#include <optional>

namespace {

class WindowJoinHost : public corvane::JoinHost {
public:
    WindowJoinHost(TForm1 &window, const QList<QPushButton *> &controls, const QString &target)
        : window_(window), controls_(controls), target_(target)
    {
    }

    corvane::DialogService &dialogs() override { return window_.dialogs(); }
    void setControlsEnabled(bool enabled) override
    {
        for (QPushButton *control : controls_)
            control->setEnabled(enabled);
    }
    void refreshWindow() override
    {
        window_.repaint();
        window_.processEventsDuringRun();
    }
    void lockWindowUpdates() override
    {
        locked_ = true;
        window_.setUpdatesEnabled(false);
    }
    void unlockWindowUpdates() override
    {
        locked_ = false;
        window_.setUpdatesEnabled(true);
    }
    // The drawing lock is lifted while the window catches up, so that it is
    // never left unpainted during a long source.
    void keepAlive() override
    {
        if (locked_)
            window_.setUpdatesEnabled(true);
        window_.keepAliveDuringRun();
        if (locked_)
            window_.setUpdatesEnabled(false);
    }
    corvane::CopyPacing copyPacing() override { return window_.copyPacing(); }
    bool closeRequested() override { return window_.closeRequestedDuringRun(); }
    void runStarting() override { started_ = std::chrono::steady_clock::now(); }
    void runWritten() override
    {
        window_.noticeIfUnseen(*started_, TForm1::programActive(), corvane::joinFinishedNotice(target_));
    }

    // A run that failed after it started is told; one the user declined is not.
    void runFailed(const std::exception_ptr &failure)
    {
        if (started_)
            window_.noticeIfUnseen(*started_, TForm1::programActive(),
                                   corvane::runFailedNotice(corvane::RunKind::Join, corvane::failureMessageOf(failure)));
    }

private:
    TForm1 &window_;
    QList<QPushButton *> controls_;
    QString target_;
    bool locked_ = false;
    std::optional<std::chrono::steady_clock::time_point> started_;
};

} // namespace

void TForm1::JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                       const QList<QPushButton *> &controls, corvane::JoinPage page)
{
    const RunInProgress running(*this);
    WindowJoinHost host(*this, controls, target);
    try {
        corvane::joinFiles(sources, target, bar, host, page);
    } catch (...) {
        host.runFailed(std::current_exception());
        throw;
    }
}
