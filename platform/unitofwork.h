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
};

// Waits for a copy running on a worker; while it waits it calls `progress`
// now and then with the bytes done, on the waiting thread.
using CopyWait = std::function<void(CopyWorker &copy, const std::function<void(int64_t done)> &progress)>;

// Steps the bar for the next unit of work; it is drawn at the unit's start
// until the copy moves it.
void stepForUnitOfWork(PixelProgress &bar);

// Copies `count` bytes from the source's position to the target's on a
// worker and waits for it as `wait` does. The bar is drawn along its step
// with the bytes and ends at the step's position; the run's bytes follow the
// copy. A failed read or write raises its stream error here, once the worker
// has stopped.
void copyUnitOfWork(FileStream &target, FileStream &source, int64_t count, PixelProgress &bar, RunProgress &run,
                    const CopySteps &steps, const CopyWait &wait);

} // namespace corvane
