// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is opened and closed; while its bytes move the window is drawn.
#include "app/Unit1.h"
#include "app/windowrunhost.h"

#include <QPushButton>

namespace {

class WindowJoinHost : public WindowRunHost<corvane::JoinHost> {
public:
    WindowJoinHost(TForm1 &window, TForm1::RunInProgress &run, const QList<QPushButton *> &controls)
        : WindowRunHost(window, run), controls_(controls)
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

private:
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
