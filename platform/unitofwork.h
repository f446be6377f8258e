#pragma once
// One unit of work of a run (a part of a split, a source of a join): its
// bytes move on a worker while the window's thread waits, the page's bar and
// the run's progress following the bytes.
#include "platform/copyworker.h"
#include "platform/progress.h"

#include <cstdint>
#include <functional>

namespace corvane {

// Where a split or join stands, for the window to show: unit k of n, and the
// bytes copied in the run of all it is to copy. Kept on the window's thread
// and brought up to date as the bytes move.
struct RunProgress {
    int64_t unit = 0; // from 1; 0 before the first
    int64_t units = 0;
    int64_t bytesDone = 0;
    int64_t totalBytes = 0;
    // The count of units is what the run expects until it knows.
    bool unitsAbout = false;
    // While a split reads where its parts end before it writes them: how far
    // it has read, of totalBytes; -1 at any other time.
    int64_t planned = -1;
};

// What a run asks of the window around it while it copies. Without a window
// it only waits for each copy.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Waits while a unit is copied on a worker: the windows repaint and
    // answer the desktop, but user input is held, so nothing new starts
    // inside a unit; `progress` runs now and then with the unit's bytes done.
    virtual void waitForCopy(CopyWorker &copy, const std::function<void(int64_t done)> &progress)
    {
        (void)progress;
        copy.wait();
    }
    // How the worker steps through a unit.
    virtual CopySteps copySteps() { return {}; }
    // Takes the input held during the last unit before the run enables
    // anything again, so that it acts on nothing the run disabled.
    virtual void takeHeldInput() {}
    // The run's progress, kept up to date until the engine returns.
    virtual void followProgress(const RunProgress &progress) { (void)progress; }
    // The main window was asked to close; each engine says what it does then.
    virtual bool closeRequested() { return false; }
};

// Steps the bar for the next unit of work; it is drawn at the unit's start
// until the copy moves it.
void stepForUnitOfWork(PixelProgress &bar);

// Copies `count` bytes from the source's position to the target's on a
// worker while the host waits; the worker closes the target afterwards when
// `after` says so. The bar is drawn along its step with the bytes and ends
// at the step's position; the run's bytes follow the copy. A failed read or
// write raises its stream error here, once the worker has stopped. With
// `hashes` the feed's lanes hash the bytes as they are copied.
void copyUnitOfWork(FileStream &target, FileStream &source, int64_t count, PixelProgress &bar, RunProgress &run,
                    RunHost &host, TargetAfterCopy after = TargetAfterCopy::StaysOpen, HashFeed *hashes = nullptr);

} // namespace corvane
