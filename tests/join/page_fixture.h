#pragma once
// The main window with scripted dialogs and a temporary folder, for the tests
// of the two join pages.
#include "app/Unit1.h"
#include "platform/pixelprogressbar.h"
#include "split/Unit5.h"
#include "support/scripted_dialogs.h"
#include "support/temp_files.h"

#include <QListWidget>
#include <QMetaObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

struct JoinPageTest : ::testing::Test {
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    TForm5 *busy = new TForm5(form.get());
    TempFolder dir;

    void SetUp() override
    {
        form->setBusyDialog(busy);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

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
