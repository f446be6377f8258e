// The main window by keyboard: F1, the quit shortcut, Enter in the line
// number box, Tab through every page in the order the user sees, and Tab and
// Ctrl+Tab in the manual join document.
#include "app/Unit1.h"
#include "help/Unit3.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"
#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace corvane;

namespace {

struct Keyboard : test::WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The widgets that Tab (or Shift+Tab) visits from the tab bar until it
    // comes back there, or up to the manual join document, which keeps Tab
    // for itself.
    QList<QWidget *> tabStops(bool forward = true)
    {
        QTabBar *tabs = form->PageControl1->tabBar();
        tabs->setFocus(Qt::TabFocusReason);
        QList<QWidget *> stops;
        for (int i = 0; i < 80; ++i) {
            QWidget *at = QApplication::focusWidget();
            stops << at;
            if (at == form->SynEdit3->component())
                break;
            if (forward)
                QTest::keyClick(at, Qt::Key_Tab);
            else
                QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
            if (QApplication::focusWidget() == tabs)
                break;
        }
        return stops;
    }
};

std::string namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << (!w ? QStringLiteral("(none)")
                     : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST_F(Keyboard, TabFollowsEachPageFromTopToBottomThenTheBottomBar)
{
    QWidget *const tabs = form->PageControl1->tabBar();
    const QList<QWidget *> bottom = {form->BitBtn5, form->BitBtn6, form->BitBtn7};
    const struct {
        QAction *page;
        QList<QWidget *> stops;
    } pages[] = {
        {form->Autosplit1,
         {form->Edit1, form->BitBtn3, form->InBytes, form->PartsBox, form->BitBtn31, form->BitBtn32, form->BitBtn33,
          form->BitBtn34, form->BitBtn35, form->LineEndsBox, form->BitBtn4, form->Edit8, form->BitBtn41,
          form->ChecksumBox, form->JoinScriptsBox, form->Memo1}},
        {form->AutoMerge1, {form->Edit4, form->BitBtn26, form->ListBox2, form->Edit5, form->BitBtn27}},
        {form->ManualSplitPoints1,
         {form->BitBtn1, form->CheckBox1, form->BitBtn9, form->BitBtn10, form->BitBtn11, form->BitBtn12, form->Edit2,
          form->BitBtn8, form->BitBtn13, form->BitBtn14, form->BitBtn15, form->BitBtn16, form->BitBtn17,
          form->BitBtn18, form->SynEdit1, form->BitBtn2}},
        {form->JoinAnyFiles1,
         {form->BitBtn19, form->BitBtn25, form->BitBtn24, form->BitBtn23, form->BitBtn22, form->ListBox1,
          form->Edit3, form->BitBtn21, form->BitBtn20}},
        {form->ManualJoinTextFiles1,
         {form->BitBtn30, form->BitBtn28, form->CheckBox3, form->SynEdit3->component(), form->BitBtn29}},
    };
    for (const auto &page : pages) {
        page.page->trigger();
        SCOPED_TRACE(page.page->text().toStdString());
        // The unit list is disabled until a size is typed, and the records and
        // first line boxes until "Cut at line ends" is checked, so Tab passes them.
        // Tab stops in the document, so the round ends there both ways.
        const QList<QWidget *> round = QList<QWidget *>{tabs} + page.stops + bottom;
        const qsizetype document = round.indexOf(form->SynEdit3->component());
        EXPECT_EQ(namesOf(tabStops()), namesOf(round.mid(0, document < 0 ? round.size() : document + 1)));
        QList<QWidget *> back{tabs};
        for (qsizetype i = round.size() - 1; i >= std::max<qsizetype>(document, 1); --i)
            back << round[i];
        EXPECT_EQ(namesOf(tabStops(false)), namesOf(back)) << "Shift+Tab goes the same way back";
    }

    // Shown or enabled later, the buttons beside and under the path boxes take
    // their place in turn ("Target Folder" once a set is loaded).
    form->AutoMerge1->trigger();
    form->BitBtn36->setVisible(true);
    EXPECT_EQ(namesOf(tabStops().mid(5, 2)), "BitBtn27, BitBtn36");
    form->TargetFolderButton->setEnabled(true);
    EXPECT_EQ(namesOf(tabStops().mid(4, 3)), "Edit5, TargetFolderButton, BitBtn27");
}

TEST_F(Keyboard, F1OpensTheHelpAsTheHelpButtonDoes)
{
    auto *help = new TForm3(form.get());
    form->setHelpWindow(help);
    QObject *shown = nullptr;
    dialogs.onModal([&](QObject &window) {
        shown = &window;
        return 0;
    });
    form->ManualJoinTextFiles1->trigger();
    form->SynEdit3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(dialogs.modalCount, 1);
    EXPECT_EQ(shown, help);
}

TEST_F(Keyboard, TheQuitShortcutRunsTheCloseCommandWithItsGuard)
{
    // The platform's own quit keys (Ctrl+Q on Linux desktops; the test
    // platform has none of its own, so the Linux key is pressed here).
    EXPECT_EQ(form->Exit1->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    if (form->Exit1->shortcut().isEmpty())
        form->Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    int asked = 0;
    bool allow = false;
    form->setExitGuard([&] {
        ++asked;
        return allow;
    });
    QTest::keySequence(form.get(), form->Exit1->shortcut());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->isVisible());
    allow = true;
    QTest::keySequence(form.get(), form->Exit1->shortcut());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Keyboard, EnterInTheLineNumberBoxRunsGo)
{
    const QString file = dir.write(QStringLiteral("lines.txt"), QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n"));
    dialogs.chooseFile(file);
    form->ManualSplitPoints1->trigger();
    form->BitBtn1->click();
    form->Edit2->setFocus();
    form->Edit2->setText(QStringLiteral("2"));
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    // "Go!" puts the caret one line below the number typed.
    EXPECT_EQ(form->SynEdit1->caretXY().line, 3);
    EXPECT_TRUE(dialogs.messages.empty());

    form->Edit2->setText(QStringLiteral("two"));
    QTest::keyClick(form->Edit2, Qt::Key_Enter);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Invalid Line Number!"});
}

TEST_F(Keyboard, TabEditsTheManualJoinDocumentAndCtrlTabLeavesIt)
{
    form->ManualJoinTextFiles1->trigger();
    QsciScintilla *editor = form->SynEdit3->component();
    editor->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(form->SynEdit3->text(), QStringLiteral("        ab")) << "Tab indents with blanks to column 9";
    EXPECT_EQ(QApplication::focusWidget(), editor);

    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form->SynEdit3->text(), QStringLiteral("ab")) << "Shift+Tab takes the indentation back";
    QTest::keyClick(editor, Qt::Key_Tab);

    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0) << "Ctrl+Tab goes on to the next page";
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1) << "the first control of that page";
    EXPECT_EQ(form->statusText(), QStringLiteral(" Auto-split -- Select the file that will be splitted and specify "
                                                 "the number of bytes... "));

    form->ManualJoinTextFiles1->trigger();
    editor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 3) << "Ctrl+Shift+Tab goes back to the page before";
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn19);
    // Back on the page the keyboard is in the document again; from the page
    // tabs, Shift+Tab goes by the bottom bar to Save File.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    form->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->BitBtn29);
    EXPECT_EQ(form->SynEdit3->text(), QStringLiteral("        ab"));
}
