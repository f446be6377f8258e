// Keys as on any desktop: Enter presses the focused button, Alt and a menu's
// underlined letter open that menu and F10 the first one, and the join list
// takes Delete, Ctrl+Up and Ctrl+Down as its buttons and Enter harmlessly.
// Its files can also be dragged to another place in it.
#include "app/Unit1.h"
#include "manualjoin/editorview.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

using namespace corvane;

namespace {

struct DesktopKeys : test::WindowTest {
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The menu that is open, if any.
    QMenu *openMenu() const { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    void closeMenus()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            items << form->ListBox1->item(i)->text();
        return items;
    }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            if (form->ListBox1->item(i)->isSelected())
                rows << i;
        return rows;
    }
    // Four files a..d in the join list; these rows selected, the last current.
    void listFour(const QList<int> &selected)
    {
        form->JoinAnyFiles1->trigger();
        form->ListBox1->clear();
        form->ListBox1->addItems({"a", "b", "c", "d"});
        for (int row : selected)
            form->ListBox1->setCurrentRow(row, QItemSelectionModel::Select);
        form->ListBox1->setFocus();
    }
};

} // namespace

TEST_F(DesktopKeys, EnterAndSpacePressTheFocusedButton)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        dialogs.cancelFileDialog();
        form->BitBtn3->setFocus();
        QTest::keyClick(form->BitBtn3, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "key " << key;
        dialogs.fileDialogs.clear();
    }
    // The bottom bar's buttons too: About shows its box.
    form->BitBtn7->setFocus();
    QTest::keyClick(form->BitBtn7, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].form, MessageForm::Information);
    // With a modifier, Enter is not a press.
    form->BitBtn3->setFocus();
    QTest::keyClick(form->BitBtn3, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.fileDialogs.empty());
}

TEST_F(DesktopKeys, AltAndTheUnderlinedLetterOpenAMenuAndTheLetterChoosesAnItem)
{
    const struct {
        Qt::Key menuKey;
        QMenu *menu;
    } menus[] = {{Qt::Key_F, form->File1}, {Qt::Key_H, form->Help1}};
    for (const auto &m : menus) {
        QTest::keyClick(form.get(), m.menuKey, Qt::AltModifier);
        EXPECT_EQ(openMenu(), m.menu) << m.menu->title().toStdString();
        closeMenus();
    }

    // Every item has a letter of its own in its menu.
    for (QMenu *menu : {form->File1, form->Help1}) {
        QList<QChar> letters;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            ASSERT_FALSE(mnemonic.isEmpty()) << a->text().toStdString();
            const QChar letter = a->text().at(a->text().indexOf('&') + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << a->text().toStdString();
            letters << letter;
        }
    }

    // Alt+F, then J: the join-any page with its hint.
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(openMenu(), form->File1);
    QTest::keyClick(form->File1, Qt::Key_J);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
    EXPECT_EQ(form->statusText(), " Join Any Files -- merge any selected files into one single file... ");
}

TEST_F(DesktopKeys, F10OpensTheMenuBarFromAnywhereInTheWindow)
{
    form->ManualJoinTextFiles1->trigger();
    QWidget *const places[] = {form->PageControl1->tabBar(), form->BitBtn5, form->SynEdit3->component()};
    for (QWidget *place : places) {
        place->setFocus();
        QTest::keyClick(place, Qt::Key_F10);
        EXPECT_EQ(openMenu(), form->File1) << place->metaObject()->className();
        // The arrows go on to the next menu, as in any menu bar.
        QTest::keyClick(form->File1, Qt::Key_Right);
        EXPECT_EQ(openMenu(), form->Help1);
        closeMenus();
    }
}

TEST_F(DesktopKeys, TheJoinListTakesDeleteAndCtrlArrowsAsItsButtons)
{
    listFour({1, 3});
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(listed(), (QStringList{"a", "c"}));

    listFour({2});
    QTest::keyClick(form->ListBox1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"a", "c", "b", "d"}));
    QTest::keyClick(form->ListBox1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"c", "a", "b", "d"}));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    // At the top, up does nothing; down goes back.
    QTest::keyClick(form->ListBox1, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(form->ListBox1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"a", "c", "b", "d"}));
    EXPECT_EQ(selectedRows(), QList<int>{1});

    // Two selected: the move buttons do nothing, nor do the keys.
    listFour({0, 2});
    QTest::keyClick(form->ListBox1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"a", "b", "c", "d"}));

    // While the buttons are disabled (a join runs), the keys change nothing.
    listFour({1});
    for (QPushButton *b : {form->BitBtn23, form->BitBtn24, form->BitBtn25})
        b->setEnabled(false);
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    QTest::keyClick(form->ListBox1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(form->ListBox1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DesktopKeys, EnterInTheJoinListChangesNothing)
{
    listFour({1, 2});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(form->ListBox1, key);
    EXPECT_EQ(listed(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 3);
}

namespace {

// Drags the list's selected items onto the given point of its viewport.
bool dragSelectedTo(ui::ReorderList *list, QPoint at)
{
    std::unique_ptr<QMimeData> data(list->selectedRowsData());
    QWidget *viewport = list->viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

} // namespace

TEST_F(DesktopKeys, SelectedFilesDraggedInTheJoinListMoveThere)
{
    ui::ReorderList *list = form->ListBox1;
    const auto upperHalf = [list](int row) { return list->visualItemRect(list->item(row)).topLeft() + QPoint(4, 1); };
    const auto lowerHalf = [list](int row) { return list->visualItemRect(list->item(row)).bottomLeft() + QPoint(4, -1); };

    listFour({0});
    EXPECT_TRUE(dragSelectedTo(list, lowerHalf(2)));
    EXPECT_EQ(listed(), (QStringList{"b", "c", "a", "d"}));
    EXPECT_EQ(selectedRows(), QList<int>{2});

    listFour({1, 3});
    EXPECT_TRUE(dragSelectedTo(list, upperHalf(0)));
    EXPECT_EQ(listed(), (QStringList{"b", "d", "a", "c"}));
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));

    // Below the last item: to the end.
    listFour({0});
    EXPECT_TRUE(dragSelectedTo(list, QPoint(4, list->viewport()->height() - 2)));
    EXPECT_EQ(listed(), (QStringList{"b", "c", "d", "a"}));

    // Not while a join runs.
    listFour({0});
    form->BitBtn25->setEnabled(false);
    EXPECT_FALSE(dragSelectedTo(list, lowerHalf(3)));
    EXPECT_EQ(listed(), (QStringList{"a", "b", "c", "d"}));
    form->BitBtn25->setEnabled(true);

    // The Move buttons stay.
    listFour({3});
    form->BitBtn25->click();
    EXPECT_EQ(listed(), (QStringList{"a", "b", "d", "c"}));
}
