#include "platform/unitofwork.h"

namespace corvane {

void stepForUnitOfWork(PixelProgress &bar)
{
    bar.stepIt();
    bar.drawWithinStep(0, 1);
}

void copyUnitOfWork(FileStream &target, FileStream &source, int64_t count, PixelProgress &bar, RunProgress &run,
                    RunHost &host, TargetAfterCopy after, HashFeed *hashes)
{
    const int64_t before = run.bytesDone;
    const auto show = [&](int64_t done) {
        bar.drawWithinStep(done, count);
        run.bytesDone = before + done;
        bar.drawRunBytes(run.bytesDone, run.totalBytes);
    };
    CopyWorker copy(target, source, count, host.copySteps(), after, hashes);
    // Whether or not the worker is done by now: the host always waits the
    // same way for a worker that runs.
    if (count > 0 || after == TargetAfterCopy::Closed)
        host.waitForCopy(copy, show);
    copy.finish();
    show(count);
}

} // namespace corvane
