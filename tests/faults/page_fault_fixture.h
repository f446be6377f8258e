#pragma once
// The main window with scripted dialogs, a temporary folder and the stream
// faults cleared before and after, for the tests that drive a page into a
// failing file operation.
#include "fault_checks.h"
#include "stream_faults.h"

#include "app/Unit1.h"
#include "split/Unit5.h"
#include "support/window_fixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

struct PageFaultTest : WindowTest {
    faults::ScopedFaults plannedFaults;
    int descriptorsBefore = -1;
    QMap<QString, QByteArray> sourceSums;

    // Notes what must be the same after the command that meets the fault:
    // the open descriptors and the bytes of the sources.
    void noteBefore(const QStringList &sources)
    {
        sourceSums = checksumsOf(sources);
        descriptorsBefore = openDescriptorCount();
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
        // The toolkit may hold a descriptor of its own for a moment; a file
        // the command left open stays open.
        (void)QTest::qWaitFor([this] { return openDescriptorCount() == descriptorsBefore; }, 2000);
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore)
            << "open now: " << openDescriptorTargets().join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(filesHeldOpenIn(dir.path()), QStringList());
        EXPECT_EQ(checksumsOf(sourceSums.keys()), sourceSums);
    }
};

} // namespace corvane::test
