// The concatenation engine as the main window runs it: the window repaints
// and processes events at each refresh, and its drawing is held off while
// one source is copied.
#include "app/Unit1.h"

#include <QCoreApplication>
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
        QCoreApplication::processEvents();
    }
    void lockWindowUpdates() override { window_.setUpdatesEnabled(false); }
    void unlockWindowUpdates() override { window_.setUpdatesEnabled(true); }

private:
    TForm1 &window_;
    QList<QPushButton *> controls_;
};

} // namespace

void TForm1::JoinFiles(const QStringList &sources, const QString &target, corvane::PixelProgress &bar,
                       const QList<QPushButton *> &controls, corvane::JoinPage page)
{
    const RunInProgress running(*this);
    WindowJoinHost host(*this, controls);
    corvane::joinFiles(sources, target, bar, host, page);
}
