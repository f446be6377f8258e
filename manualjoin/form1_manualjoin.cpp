// The manual join page: a document composed in an editor from text files
// inserted at the caret or appended after the last line, then saved.
#include "app/Unit1.h"

#include "manualjoin/editortext.h"
#include "manualjoin/editorview.h"
#include "widgets/widgetfactory.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Owns the loader, which is no widget, on behalf of its panel.
class LoaderHolder : public QObject {
public:
    using QObject::QObject;
    corvane::EditorText document;
};

QWidget *bar(QWidget *page, const QString &name)
{
    QWidget *panel = corvane::ui::panel(page, name);
    panel->setFixedHeight(49);
    return panel;
}

// The closing steps of both add commands: the whole text rewritten as one
// more undoable edit, the caret after the last character, the focus in the
// document.
void finishAdd(corvane::EditorView &document)
{
    document.rewriteWholeText();
    const int64_t last = document.lineCount();
    document.setCaretY(last);
    document.gotoLineAndCenter(last);
    document.setCaretX(document.line(last).size() + 1);
    document.setFocus();
}

} // namespace

void TForm1::buildManualJoinPage()
{
    auto *page = new QVBoxLayout(TabSheet4);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    Panel6 = bar(TabSheet4, QStringLiteral("Panel6"));
    auto *top = new QHBoxLayout(Panel6);
    top->setContentsMargins(14, 12, 14, 12);
    BitBtn30 = corvane::ui::button(Panel6, QStringLiteral("BitBtn30"), QStringLiteral("Add File to the end"),
                                   QStringLiteral("list-add"));
    BitBtn28 = corvane::ui::button(Panel6, QStringLiteral("BitBtn28"), QStringLiteral("Add File at Cursor"),
                                   QStringLiteral("insert-text"));
    CheckBox3 = corvane::ui::checkBox(Panel6, QStringLiteral("CheckBox3"), QStringLiteral("Word Wrap"));
    top->addWidget(BitBtn30);
    top->addWidget(BitBtn28);
    top->addStretch(1);
    top->addWidget(CheckBox3);

    Panel7 = new QFrame(TabSheet4);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto *viewArea = new QGridLayout(Panel7);
    viewArea->setContentsMargins(0, 0, 0, 0);
    // The panel's caption, covered by the document view.
    QLabel *caption = corvane::ui::label(Panel7, QStringLiteral("Panel7Caption"), QStringLiteral("Loading File ..."));
    caption->setAlignment(Qt::AlignCenter);
    viewArea->addWidget(caption, 0, 0);

    Panel8 = bar(TabSheet4, QStringLiteral("Panel8"));
    auto *bottom = new QHBoxLayout(Panel8);
    bottom->setContentsMargins(14, 12, 14, 12);
    BitBtn29 = corvane::ui::button(Panel8, QStringLiteral("BitBtn29"), QStringLiteral("Save File"),
                                   QStringLiteral("document-save"));
    bottom->addStretch(1);
    bottom->addWidget(BitBtn29);

    page->addWidget(Panel6);
    page->addWidget(Panel7, 1);
    page->addWidget(Panel8);

    OpenDialog5.kind = corvane::FileDialog::Kind::Open;
    SaveDialog3.kind = corvane::FileDialog::Kind::Save;
    SaveDialog3.overwritePrompt = false;

    on(BitBtn28, &QPushButton::clicked, &TForm1::BitBtn28Click);
    on(BitBtn30, &QPushButton::clicked, &TForm1::BitBtn30Click);
    on(BitBtn29, &QPushButton::clicked, &TForm1::BitBtn29Click);
    on(CheckBox3, &QCheckBox::toggled, &TForm1::CheckBox3Click);
}

void TForm1::createManualJoinViews()
{
    SynEdit3 = new corvane::EditorView(Panel7);
    SynEdit3->setObjectName(QStringLiteral("SynEdit3"));
    SynEdit3->component()->setAccessibleName(QStringLiteral("Joined text"));
    qobject_cast<QGridLayout *>(Panel7->layout())->addWidget(SynEdit3, 0, 0);
    SynEdit3->raise();
    SynEdit3->clearAll();

    auto *loader = new LoaderHolder(Panel7);
    loader->setObjectName(QStringLiteral("SynEdit4"));
    SynEdit4 = &loader->document;
}

// Add File at Cursor.
void TForm1::BitBtn28Click()
{
    // The loader is emptied even when the dialog is then cancelled.
    SynEdit4->clear();
    if (!dialogs().execute(OpenDialog5))
        return;
    SynEdit4->loadFromFile(OpenDialog5.fileName);
    // The loader's whole text, in one piece.
    SynEdit3->setSelText(*SynEdit4);
    finishAdd(*SynEdit3);
}

// Add File to the end.
void TForm1::BitBtn30Click()
{
    SynEdit4->clear();
    if (!dialogs().execute(OpenDialog5))
        return;
    SynEdit4->loadFromFile(OpenDialog5.fileName);
    SynEdit3->addStrings(*SynEdit4);
    finishAdd(*SynEdit3);
}

// Save File: replaces an existing file without a question.
void TForm1::BitBtn29Click()
{
    if (!dialogs().execute(SaveDialog3))
        return;
    SynEdit3->saveToFile(SaveDialog3.fileName);
}

// Word Wrap: only the display changes.
void TForm1::CheckBox3Click()
{
    SynEdit3->setWordWrap(CheckBox3->isChecked());
}
