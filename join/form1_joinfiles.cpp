// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is copied, except while the window is kept alive.
#include "app/Unit1.h"

#include <QPushButton>

namespace {

class WindowJoinHost : public corvane::JoinHost {
public:
    WindowJoinHost(TForm1 &window, const QList<QPushButton *> &controls) : window_(window), controls_(controls) {}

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

private:
    TForm1 &window_;
    QList<QPushButton *> controls_;
    bool locked_ = false;
};

} // namespace

void TForm1::JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                       const QList<QPushButton *> &controls, corvane::JoinPage page)
{
    const RunInProgress running(*this);
    WindowJoinHost host(*this, controls);
    corvane::joinFiles(sources, target, bar, host, page);
}
