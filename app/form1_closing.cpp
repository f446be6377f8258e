// Closing the main window while a split or join runs, and the event
// processing of a run. Left to Qt, a close request would hide the windows and
// let the run go on writing unseen, even into a disabled window; instead the
// request is taken at once and held: a split stops at its next part boundary
// (every written part whole), a join, which cannot be cancelled, runs to its
// end, and then the window closes, which ends the program.
//
// While a part or source is copied on its worker the window waits in its
// event loop with user input held (app/heldinput.h); the held input is handed
// on at the run's next processing of events, between units and before the
// run enables anything again, so that a click on a greyed control meets it
// greyed. A command that comes meanwhile without input (an assistive tool
// pressing a button) waits for the same moment.
#include "app/Unit1.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>

namespace {

// How often the bar and the run's progress follow the bytes during a copy.
constexpr std::chrono::milliseconds kProgressInterval{30};

} // namespace

void TForm1::closeEvent(QCloseEvent *event)
{
    if (runsInProgress_ > 0) {
        event->ignore();
        if (!closeRequestedDuringRun_) {
            closeRequestedDuringRun_ = true;
            showCloseDuringRun();
        }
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
    heldInput_.handOn();
    std::vector<std::function<void()>> commands;
    commands.swap(deferredCommands_);
    for (const std::function<void()> &command : commands)
        guarded(command);
    // Input that the platform queued meanwhile may wait for the event loop
    // to look again: wake it, so that this round takes it too.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    QCoreApplication::processEvents();
}

void TForm1::waitForCopyDuringRun(corvane::ThreadWork &copy, const std::function<void(int64_t done)> &progress)
{
    const corvane::HeldInput::Holding holding(heldInput_);
    struct Waiting {
        int &count;
        explicit Waiting(int &c) : count(c) { ++count; }
        ~Waiting() { --count; }
    } waiting(waitingForCopy_);
    corvane::waitInEventLoop(copy, kProgressInterval, progress);
}
