// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is opened and closed; while its bytes move the window is drawn.
#include "app/Unit1.h"

#include <QPushButton>

namespace {

class WindowJoinHost : public corvane::JoinHost {
public:
    WindowJoinHost(TForm1 &window, TForm1::RunInProgress &run, const QList<QPushButton *> &controls)
        : window_(window), run_(run), controls_(controls)
    {
    }
    ~WindowJoinHost() override { run_.forgetProgress(); }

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
    // The drawing lock is lifted while the bytes move, so that the window is
    // never left unpainted during a long source.
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        if (locked_)
            window_.setUpdatesEnabled(true);
        window_.waitForCopyDuringRun(copy, progress);
        if (locked_)
            window_.setUpdatesEnabled(false);
    }
    corvane::CopySteps copySteps() override { return window_.copySteps(); }
    void takeHeldInput() override { window_.processEventsDuringRun(); }
    void followProgress(const corvane::RunProgress &progress) override { run_.follow(progress); }
    bool closeRequested() override { return window_.closeRequestedDuringRun(); }

private:
    TForm1 &window_;
    TForm1::RunInProgress &run_;
    QList<QPushButton *> controls_;
    bool locked_ = false;
};

} // namespace

void TForm1::JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                       const QList<QPushButton *> &controls, corvane::JoinPage page)
{
    RunInProgress running(*this);
    WindowJoinHost host(*this, running, controls);
    corvane::joinFiles(sources, target, bar, host, page);
}
