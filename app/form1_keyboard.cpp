// Keys of the main window: F1 opens the help, the platform's quit shortcut
// runs the close command (with its exit guard), F10 opens the menu bar, Enter
// in the line number box runs "Go!", Delete and Ctrl+Up/Down in the join list
// do what its buttons do, and Tab walks each page from top to bottom and left
// to right, text views included, before the bottom bar. (Alt and a menu's
// underlined letter open that menu; Enter presses a focused button.)
#include "app/Unit1.h"

#include "manualjoin/editorview.h"
#include "manualsplit/largetextview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

void TForm1::setUpKeyboard()
{
    // The menu items carry the shortcuts, so the menu shows them.
    HelpOnline1->setShortcut(QKeySequence::HelpContents);
    Exit1->setShortcut(QKeySequence::Quit);
    on(Edit2, &QLineEdit::returnPressed, &TForm1::BitBtn8Click);

    // F10 opens the first menu, as on the desktops.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(File1->menuAction()); });

    // The join list's keys press the page's buttons, so they do what the
    // buttons do and nothing while the buttons are disabled.
    const struct {
        QKeySequence keys;
        QPushButton *button;
    } listKeys[] = {
        {QKeySequence(QKeySequence::Delete), BitBtn23},    // Remove
        {QKeySequence(Qt::CTRL | Qt::Key_Up), BitBtn25},   // Move Up
        {QKeySequence(Qt::CTRL | Qt::Key_Down), BitBtn24}, // Move Down
    };
    for (const auto &key : listKeys) {
        auto *shortcut = new QShortcut(key.keys, ListBox1);
        shortcut->setContext(Qt::WidgetShortcut);
        QPushButton *button = key.button;
        connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
    }

    // Pages the user cannot see are skipped, so one round serves all.
    tabStops_ = {
        PageControl1->tabBar(),
        // Auto-split on specified byte
        Edit1, BitBtn3, InBytes, ComboBox1, PartsBox, BitBtn31, BitBtn32, BitBtn33, BitBtn34, BitBtn35, LineEndsBox,
        RecordsBox, RepeatLineBox, BitBtn4, Edit8, BitBtn41, ChecksumBox, JoinScriptsBox, Memo1,
        // Auto Merge Files
        Edit4, BitBtn26, ListBox2, Edit5, TargetFolderButton, BitBtn27, BitBtn36,
        // Manual Split Point: the two rows of the navigation bar row by row
        BitBtn1, CheckBox1, BitBtn9, BitBtn10, BitBtn11, BitBtn12, Edit2, BitBtn8, BitBtn13, BitBtn14, BitBtn15,
        BitBtn16, BitBtn17, BitBtn18, SynEdit1, BitBtn2,
        // Join (Any Files)
        BitBtn19, BitBtn25, BitBtn24, BitBtn23, BitBtn22, ListBox1, Edit3, BitBtn21, BitBtn20, BitBtn38,
        // Manual - Join (text files)
        BitBtn30, BitBtn28, CheckBox3, SynEdit3, BitBtn29,
        // The bottom bar: Close, Help, About
        BitBtn5, BitBtn6, BitBtn7,
    };
}

// Tab and Shift+Tab go by the round of stops above. (Qt's own focus chain
// follows the order in which controls were made, and the text views are
// made after all the pages.)
bool TForm1::focusNextPrevChild(bool next)
{
    const QWidget *focus = QApplication::focusWidget();
    const qsizetype count = tabStops_.size();
    qsizetype at = -1;
    for (qsizetype i = 0; i < count && at < 0 && focus; ++i)
        if (tabStops_[i] == focus || tabStops_[i]->isAncestorOf(focus))
            at = i;
    if (at < 0)
        return QMainWindow::focusNextPrevChild(next);
    for (qsizetype step = 1; step < count; ++step) {
        QWidget *stop = tabStops_[(at + (next ? step : count - step)) % count];
        const QWidget *taker = stop->focusProxy() ? stop->focusProxy() : stop;
        if ((taker->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(this) && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}
