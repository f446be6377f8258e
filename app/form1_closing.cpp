// Closing the main window while a split or join runs, and the event
// processing of a run. Left to Qt, a close request would hide the windows and
// let the run go on writing unseen, even into a disabled window; instead the
// request is held: a split stops at its next part boundary (every written
// part whole), a join, which cannot be cancelled, runs to its end, and then
// the window closes, which ends the program.
//
// Qt counts the window manager's close request as user input: the keep-alives
// inside a part or source leave it queued, and it arrives at the next full
// round of events, between two parts or sources.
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
    // Window-system events other than input: paints, exposures, moves and
    // the window manager's pings.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
