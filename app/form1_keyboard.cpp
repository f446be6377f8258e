// Keys of the main window: F1 opens the help, the platform's quit shortcut
// runs the close command (with its exit guard), Enter in the line number box
// runs "Go!", and Tab walks each page from top to bottom and left to right,
// text views included, before the bottom bar.
#include "app/Unit1.h"

#include "text/editorview.h"
#include "text/largetextview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

void TForm1::setUpKeyboard()
{
    // The menu items carry the shortcuts, so the menu shows them.
    HelpOnline1->setShortcut(QKeySequence::HelpContents);
    Exit1->setShortcut(QKeySequence::Quit);
    on(Edit2, &QLineEdit::returnPressed, &TForm1::BitBtn8Click);

    // The document view hands its focus to the editor inside it; as a stop
    // of its own in the chain it keeps the editor in its place there.
    SynEdit3->setFocusPolicy(Qt::StrongFocus);

    // Pages the user cannot see are skipped by Tab, so one chain serves all.
    const QList<QWidget *> order = {
        PageControl1->tabBar(),
        // Auto-split on specified byte
        Edit1, BitBtn3, InBytes, ComboBox1, BitBtn31, BitBtn32, BitBtn33, BitBtn34, BitBtn35, BitBtn4, Edit8,
        BitBtn41, Memo1,
        // Auto Merge Files
        Edit4, BitBtn26, ListBox2, Edit5, BitBtn27, BitBtn36,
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
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
