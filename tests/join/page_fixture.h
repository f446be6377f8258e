#pragma once
// The main window with scripted dialogs and a temporary folder, for the tests
// of the two join pages.
#include "app/Unit1.h"
#include "widgets/pixelprogressbar.h"
#include "split/Unit5.h"
#include "support/window_fixture.h"

#include <QListWidget>
#include <QMetaObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

struct JoinPageTest : WindowTest {
    static QStringList itemsOf(const QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    // Runs the check the next time events are processed (during a join: at
    // its first refresh of the window).
    void atNextEvents(std::function<void()> check)
    {
        QMetaObject::invokeMethod(form.get(), std::move(check), Qt::QueuedConnection);
    }

    // Texts of the messages shown, without the forms.
    QStringList shown() const { return dialogs.messageTexts(); }
};

} // namespace corvane::test
