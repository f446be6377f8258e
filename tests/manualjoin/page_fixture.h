/*
 * Drives the manual join page through its real buttons, with file dialogs answered from a script.
 * SetUp shows the form, opens the page and only then takes the document pointer, which the tests
 * use directly. The helpers queue a dialog answer first and click second, because the click runs
 * the dialog at once.
 */
#pragma once
// The manual join page in a shown main window, with scripted dialogs and a
// folder for its files: adding a file at the cursor or at the end, saving.
#include "app/Unit1.h"
#include "support/scripted_dialogs.h"
#include "support/temp_files.h"
#include "undo_history.h"
#include "manualjoin/editorview.h"
#include "textcore/positions.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace corvane::test {

inline QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // Goes by UTF-16 units, low byte first, so U+00E9 becomes E9 00 and a surrogate pair becomes
    // four bytes.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The form is built with a reference to the dialogs, so they are declared before it and destroyed
// after it.
struct ManualJoin : ::testing::Test {
    corvane::test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    corvane::test::TempFolder folder;
    corvane::EditorView *document = nullptr;

    void SetUp() override
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->ManualJoinTextFiles1Click();
        document = form->SynEdit3;
        ASSERT_NE(document, nullptr);
    }

    QString file(const QString &name, const QByteArray &bytes) { return folder.write(name, bytes); }
    void addAtCursor(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn28->click();
    }
    void addToEnd(const QString &path)
    {
        dialogs.chooseFile(path);
        form->BitBtn30->click();
    }
    QByteArray saved(const QString &name = QStringLiteral("joined.txt"))
    {
        const QString path = folder.file(name);
        dialogs.chooseFile(path);
        form->BitBtn29->click();
        return readAll(path);
    }
    QStringList undoAll() { return corvane::test::undoAll(*document); }
    void expectCaretAtEndWithNothingSelected()
    {
        const int64_t last = document->lineCount();
        EXPECT_EQ(document->caretXY(), (TextPosition{document->line(last).size() + 1, std::max<int64_t>(last, 1)}));
        EXPECT_FALSE(document->selAvail());
    }
};

} // namespace corvane::test

using ManualJoin = corvane::test::ManualJoin;
using corvane::test::utf16le;
