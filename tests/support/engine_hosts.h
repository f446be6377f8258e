#pragma once
// Plain hosts for running the split and join engines without a window: a bar
// that only keeps its numbers, no events, and scripted dialogs.
#include "join/joinengine.h"
#include "platform/progress.h"
#include "split/splitengine.h"
#include "support/scripted_dialogs.h"

#include <algorithm>

namespace corvane::test {

// Where a run stands, as the engine tests compare it.
inline QString describeProgress(const RunProgress &run)
{
    return QStringLiteral("unit %1 of %2, %3 of %4 bytes")
        .arg(run.unit)
        .arg(run.units)
        .arg(run.bytesDone)
        .arg(run.totalBytes);
}

class PlainBar : public DetachedProgress {
public:
    PlainBar() : DetachedProgress(500) {}
};

// Splits into the given folder; never cancelled. Its warnings are answered
// by the scripted dialogs.
class PlainSplitHost : public SplitHost {
public:
    explicit PlainSplitHost(PartNaming naming) : naming_(std::move(naming)) {}
    QStringList listed;
    ScriptedDialogs dialogService;
    PixelProgress &progressBar() override { return bar_; }
    PartNaming partNaming() override { return naming_; }
    void clearOutputList() override { listed.clear(); }
    void listPartName(const QString &name) override { listed << name; }
    void showBusyDialog() override {}
    void closeBusyDialog() override {}
    void setMainWindowEnabled(bool) override {}
    void processEvents() override {}
    bool abortRequested() override { return false; }
    void plainMessage(const QString &text) override { dialogService.plain(text); }
    bool warn(const QString &text, DefaultButton defaultButton) override
    {
        return dialogService.showMessage(MessageForm::Warning, text, defaultButton) == Answer::Yes;
    }

private:
    PartNaming naming_;
    PlainBar bar_;
};

class PlainJoinHost : public JoinHost {
public:
    ScriptedDialogs dialogService;
    DialogService &dialogs() override { return dialogService; }
    void setControlsEnabled(bool) override {}
    void refreshWindow() override {}
    void lockWindowUpdates() override {}
    void unlockWindowUpdates() override {}
};

} // namespace corvane::test
