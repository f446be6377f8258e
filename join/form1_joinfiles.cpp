// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is opened and closed; while its bytes move the window is drawn.
#include "app/Unit1.h"
#include "app/windowrunhost.h"

#include "platform/guarded.h"

#include <QPushButton>
#include <chrono>
#include <optional>

namespace {

// A join of thousands of small sources refreshes the window thousands of
// times a second: the whole window is drawn anew at most this often, and in
// between only what changed.
constexpr std::chrono::milliseconds kWholeRepaintInterval{100};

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
        const auto now = std::chrono::steady_clock::now();
        if (!lastWholeRepaint_ || now - *lastWholeRepaint_ >= kWholeRepaintInterval) {
            lastWholeRepaint_ = now;
            form_.repaint();
        }
        form_.processEventsDuringRun();
    }
    // Between the lock and its release the window's thread opens, closes
    // and waits for one source and processes no events, so nothing can draw
    // the window then: the lock holds without touching the widgets (whose
    // release would mark the whole window for drawing anew, for every
    // source). The wait for the bytes lets the window draw, so that it is
    // never left unpainted during a long source.
    void lockWindowUpdates() override {}
    void unlockWindowUpdates() override {}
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
    std::optional<std::chrono::steady_clock::time_point> lastWholeRepaint_;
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
