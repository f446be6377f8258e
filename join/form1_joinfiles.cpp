// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is opened and closed; while its bytes move the window is drawn.
#include "app/Unit1.h"
#include "app/windowrunhost.h"

#include "platform/guarded.h"

#include <QPushButton>
#include <optional>

namespace {

class WindowJoinHost : public WindowRunHost<corvane::JoinHost> {
public:
    WindowJoinHost(TForm1 &window, TForm1::RunInProgress &run, const QList<QPushButton *> &controls,
                   const QString &target)
        : WindowRunHost(window, run), controls_(controls), target_(target)
    {
    }

    corvane::DialogService &dialogs() override { return form_.dialogs(); }
    void setControlsEnabled(bool enabled) override
    {
        for (QPushButton *control : controls_)
            control->setEnabled(enabled);
    }
    void refreshWindow() override
    {
        form_.repaint();
        form_.processEventsDuringRun();
    }
    void lockWindowUpdates() override
    {
        locked_ = true;
        form_.setUpdatesEnabled(false);
    }
    void unlockWindowUpdates() override
    {
        locked_ = false;
        form_.setUpdatesEnabled(true);
    }
    // The drawing lock is lifted while the bytes move, so that the window is
    // never left unpainted during a long source.
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        if (locked_)
            form_.setUpdatesEnabled(true);
        form_.waitForCopyDuringRun(copy, progress);
        if (locked_)
            form_.setUpdatesEnabled(false);
    }
    void runStarting() override { started_ = std::chrono::steady_clock::now(); }
    void runWritten() override
    {
        form_.noticeIfUnseen(*started_, TForm1::programActive(), corvane::joinFinishedNotice(target_));
    }

    void runMismatched(const QString &message) override { noticeFailure(message); }

    // A run that failed after it started is told; one the user declined is not.
    void runFailed(const std::exception_ptr &failure) { noticeFailure(corvane::failureMessageOf(failure)); }

private:
    void noticeFailure(const QString &message)
    {
        if (started_)
            form_.noticeIfUnseen(*started_, TForm1::programActive(),
                                 corvane::runFailedNotice(corvane::RunKind::Join, message));
    }

    QList<QPushButton *> controls_;
    QString target_;
    bool locked_ = false;
    std::optional<std::chrono::steady_clock::time_point> started_;
};

} // namespace

void TForm1::JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                       const QList<QPushButton *> &controls, corvane::JoinPage page,
                       const std::optional<corvane::SetChecksums> &checksums, const QByteArray &repeatedLine)
{
    const bool merge = page == corvane::JoinPage::AutoMerge;
    RunInProgress running(*this, {corvane::RunKind::Join, merge ? TabSheet5 : TabSheet3,
                                  merge ? ProgressLine2 : ProgressLine1});
    WindowJoinHost host(*this, running, controls, target);
    try {
        corvane::joinFiles(sources, target, bar, host, page, checksums, repeatedLine);
    } catch (...) {
        host.runFailed(std::current_exception());
        throw;
    }
}
