#pragma once
// The main window with scripted dialogs and a temporary folder, for tests
// that drive a page into a command that must fail cleanly: what the command
// may not change is noted before and checked after.
#include "fault_checks.h"

#include "platform/system.h"

#include "app/Unit1.h"
#include "platform/system.h"
#include "split/Unit5.h"
#include "support/window_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace corvane::test {

struct PageCheckTest : WindowTest {
    int descriptorsBefore = -1;
    QMap<QString, QByteArray> sourceSums;
    // Files a page keeps open on purpose (the manual split page's source,
    // read while it is shown), by their full paths. On Windows such a file
    // is shared with writers, so it is never found held.
    QStringList keptOpen;

    // Notes what must be the same after the command that meets the fault:
    // the open descriptors and the bytes of the sources.
    void noteBefore(const QStringList &sources)
    {
        sourceSums = checksumsOf(sources);
        descriptorsBefore = openDescriptorCount();
    }

    // No file stays open and no source changed.
    void expectNothingHeldOrChanged() const
    {
        // The toolkit may hold a descriptor of its own for a moment; a file
        // the command left open stays open.
        (void)QTest::qWaitFor([this] { return openDescriptorCount() == descriptorsBefore; }, 2000);
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore)
            << "open now: " << openDescriptorTargets().join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(filesHeldOpenIn(dir.path()), kWindowsBuild ? QStringList() : keptOpen);
        EXPECT_EQ(checksumsOf(sourceSums.keys()), sourceSums);
    }

    // The full device that a case linked to is still the device, where the
    // system has one (Windows has no devices in folders).
    void expectFullDeviceKept() const
    {
        if (!kWindowsBuild) {
            EXPECT_TRUE(isCharacterDevice("/dev/full"));
        }
    }

    // The fault reached the failure report as the one message, the window and
    // the page's controls are usable (its bar, if it has one, hidden), no file
    // stays open, no source changed.
    void expectFailureHandled(const QString &report, const QList<QWidget *> &controls, const QWidget *bar) const
    {
        EXPECT_EQ(dialogs.failureReports, QStringList{report});
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(busy->isVisible());
        if (bar) {
            EXPECT_FALSE(bar->isVisible());
        }
        for (const QWidget *control : controls)
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        expectNothingHeldOrChanged();
    }
};

} // namespace corvane::test
