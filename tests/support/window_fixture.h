#pragma once
// The main window as the program makes it, with its busy dialog, scripted
// dialogs and a temporary folder: the ground of the page tests.
#include "app/Unit1.h"
#include "split/Unit5.h"
#include "support/scripted_dialogs.h"
#include "support/temp_files.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::test {

struct WindowTest : ::testing::Test {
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
};

} // namespace corvane::test
