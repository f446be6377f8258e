#pragma once
// What a split or join asks of the main window while it runs, shared by the
// page hosts of both engines: the waits for each copy with input held, the
// events that take it, the steps of the worker, the run's progress for the
// window to read, and a close request taken meanwhile.
#include "app/Unit1.h"

template <class Host>
class WindowRunHost : public Host {
public:
    WindowRunHost(TForm1 &form, TForm1::RunInProgress &run) : form_(form), run_(run) {}
    ~WindowRunHost() override { run_.forgetProgress(); }

    // A unit that ends within a moment (a small part on a quick disk) is
    // waited for without the event loop, whose round would cost more than
    // the copy; any other is waited for there, the window answering.
    void waitForCopy(corvane::CopyWorker &copy, const std::function<void(int64_t)> &progress) override
    {
        if (copy.waitFor(kQuickUnit))
            return;
        beforeLongWait();
        form_.waitForCopyDuringRun(copy, progress);
    }
    corvane::CopySteps copySteps() override { return form_.copySteps(); }
    void takeHeldInput() override { form_.processEventsDuringRun(); }
    void followProgress(const corvane::RunProgress &progress) override { run_.follow(progress); }
    bool closeRequested() override { return form_.closeRequestedDuringRun(); }

protected:
    // How long a unit may take before the window waits for it in its event
    // loop: well within what the window may go without answering.
    static constexpr std::chrono::milliseconds kQuickUnit{5};
    // Before the window waits in its event loop for a unit that takes a while.
    virtual void beforeLongWait() {}

    TForm1 &form_;

private:
    TForm1::RunInProgress &run_;
};
