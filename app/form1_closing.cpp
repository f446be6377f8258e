// Closing the main window while a split or join runs. Qt would hide the
// windows at once and let the run go on writing unseen; instead the request
// is held: the split stops at its next part boundary (every written part
// whole), a join, which cannot be cancelled, runs to its end, and then the
// window closes, which ends the program.
#include "app/Unit1.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>

void TForm1::closeEvent(QCloseEvent *event)
{
    if (runsInProgress_ > 0) {
        closeRequestedDuringRun_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::closeIfRequestedDuringRun()
{
    if (!closeRequestedDuringRun_ || runsInProgress_ > 0)
        return;
    closeRequestedDuringRun_ = false;
    close();
}

void TForm1::processEventsDuringRun()
{
    // Input that the keep-alives held back waits in the platform's own queue,
    // which the event loop does not look at again until woken: wake it, so
    // that this round takes that input (a click on Cancel, a close request).
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    QCoreApplication::processEvents();
}

void TForm1::keepAliveDuringRun()
{
    // Window-system events other than input: paints, exposures, the window
    // manager's pings and close requests.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
