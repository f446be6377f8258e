// The manual split page: a text file is shown, the user picks a point in it,
// and "Cut and Save" writes the bytes of the file from where the view's text
// begins up to that point into a numbered piece, then removes them from the
// view. Every count is an exact number of bytes of the file, so the pieces
// put together give the file back.
#include "app/Unit1.h"

#include "manualsplit/largetextview.h"
#include "platform/intconv.h"
#include "platform/numfmt.h"
#include "platform/paths.h"
#include "textcore/sizetext.h"
#include "widgets/widgetfactory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using corvane::TextPosition;

namespace {

const QString kSelectFirst = QStringLiteral(
    "You must select the split point first (just click with the mouse where you want to split the source file).");

const QString kPieceOverSource =
    QStringLiteral("A piece cannot be saved over the source file. Please, choose another name for the piece.");

// Copying decodes the whole selection on the window's thread; pieces of any
// size are written by Cut and Save instead.
const QString kCopyTooLarge = QStringLiteral(
    "The selection is too large to copy: Ctrl+C copies at most %1 MB of text at once. "
    "Select less text, or use \"Cut and Save\" to write the selection to a file.");

const QString kExitQuestion = QStringLiteral(
    "It seems the last piece of the file is not yet saved. You may want to save it before exit. \r\n"
    "To do this, just click \"No\" button, then use \"Select All\" and \"Cut and Save\". \r\n"
    "To quit Corvane without saving the last part of the file - click \"Yes\". \r\n"
    "\r\n"
    "Exit without saving the last piece?\r\n");

QString sizeTextOf(const QString &prefix, int64_t bytes)
{
    return corvane::sizeText(prefix, bytes, corvane::userDecimalSeparator());
}

QFont tahoma(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

// Runs an action when a widget is clicked with the left button (a one-line
// edit has no click signal of its own).
class ClickWatcher : public QObject {
public:
    ClickWatcher(QWidget *widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            auto *widget = static_cast<QWidget *>(watched);
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
                action_();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void TForm1::buildManualSplitPage()
{
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Top bar: Open File, the file's size, Word Wrap.
    Panel5 = corvane::ui::panel(TabSheet1, QStringLiteral("Panel5"));
    auto *top = new QHBoxLayout(Panel5);
    top->setContentsMargins(14, 12, 14, 10);
    BitBtn1 = corvane::ui::button(Panel5, QStringLiteral("BitBtn1"), QStringLiteral("Open File"),
                                  QStringLiteral("document-open"));
    corvane::ui::keepDesignSize(*BitBtn1, {101, 25});
    Label2 = corvane::ui::label(Panel5, QStringLiteral("Label2"), QString());
    Label2->setFont(tahoma(13));
    CheckBox1 = corvane::ui::checkBox(Panel5, QStringLiteral("CheckBox1"), QStringLiteral("Word Wrap"));
    top->addWidget(BitBtn1);
    top->addSpacing(19);
    top->addWidget(Label2, 1);
    top->addWidget(CheckBox1);
    // Each bar grows when the desktop's font needs more than designed.
    corvane::ui::fixPanelHeight(*Panel5, 49);

    // Navigation bar: down by lines and go to line; up by lines, Select All
    // and Deselect.
    Panel3 = corvane::ui::panel(TabSheet1, QStringLiteral("Panel3"));
    auto *rows = new QGridLayout(Panel3);
    rows->setContentsMargins(14, 6, 14, 6);
    rows->setHorizontalSpacing(3);
    rows->setVerticalSpacing(2);
    const struct {
        QPushButton **button;
        const char *name;
        const char *caption;
        int tag;
        int row;
    } steps[] = {
        {&BitBtn9, "BitBtn9", "+ 100 lines", 100, 0},
        {&BitBtn10, "BitBtn10", "+ 1,000 lines", 1000, 0},
        {&BitBtn11, "BitBtn11", "+ 10,000 lines", 10000, 0},
        {&BitBtn12, "BitBtn12", "+ 100,000 lines", 100000, 0},
        {&BitBtn13, "BitBtn13", "- 100 lines", 100, 1},
        {&BitBtn14, "BitBtn14", "- 1,000 lines", 1000, 1},
        {&BitBtn15, "BitBtn15", "- 10,000 lines", 10000, 1},
        {&BitBtn16, "BitBtn16", "- 100,000 lines", 100000, 1},
    };
    int column = 0;
    for (const auto &step : steps) {
        QPushButton *button = corvane::ui::button(Panel3, QString::fromLatin1(step.name),
                                                  QString::fromLatin1(step.caption));
        corvane::ui::keepDesignSize(*button, {101, 26});
        button->setProperty("Tag", step.tag);
        rows->addWidget(button, step.row, column % 4);
        ++column;
        *step.button = button;
        if (step.row == 0)
            on(button, &QPushButton::clicked, [button](TForm1 *form) { form->Scrolldown1001Click(button); });
        else
            on(button, &QPushButton::clicked, [button](TForm1 *form) { form->BitBtn13Click(button); });
    }
    auto *goTo = new QHBoxLayout;
    goTo->setSpacing(3);
    // The box is never narrower than its hint text, whatever the style.
    Edit2 = corvane::ui::lineEditFitting(Panel3, QStringLiteral("Edit2"), QStringLiteral("Go To Line"),
                                         QStringLiteral("Go To Line ..."), QSize(83, 21));
    Edit2->setText(QStringLiteral("Go To Line ..."));
    BitBtn8 = corvane::ui::button(Panel3, QStringLiteral("BitBtn8"), QStringLiteral("Go!"), QStringLiteral("go-jump"));
    corvane::ui::keepDesignSize(*BitBtn8, {49, 26});
    goTo->addWidget(Edit2);
    goTo->addWidget(BitBtn8);
    auto *selection = new QHBoxLayout;
    selection->setSpacing(1);
    BitBtn17 = corvane::ui::button(Panel3, QStringLiteral("BitBtn17"), QStringLiteral("Select All"));
    corvane::ui::keepDesignSize(*BitBtn17, {67, 26});
    BitBtn18 = corvane::ui::button(Panel3, QStringLiteral("BitBtn18"), QStringLiteral("Deselect"));
    corvane::ui::keepDesignSize(*BitBtn18, {67, 26});
    selection->addWidget(BitBtn17);
    selection->addWidget(BitBtn18);
    rows->setColumnMinimumWidth(4, 12);
    rows->addLayout(goTo, 0, 5, Qt::AlignLeft);
    rows->addLayout(selection, 1, 5, Qt::AlignLeft);
    rows->setColumnStretch(6, 1);
    corvane::ui::fixPanelHeight(*Panel3, 66);

    // The view's panel: its caption shows while the view is hidden.
    Original_Code = new QFrame(TabSheet1);
    Original_Code->setObjectName(QStringLiteral("Original_Code"));
    Original_Code->setFrameShape(QFrame::StyledPanel);
    auto *viewPlace = new QGridLayout(Original_Code);
    viewPlace->setContentsMargins(0, 0, 0, 0);
    auto *caption = corvane::ui::label(Original_Code, QStringLiteral("Original_CodeCaption"),
                                       QStringLiteral("Loading File ..."));
    caption->setAlignment(Qt::AlignCenter);
    viewPlace->addWidget(caption, 0, 0);

    // Bottom bar: the selection's size and Cut and Save.
    Panel4 = corvane::ui::panel(TabSheet1, QStringLiteral("Panel4"));
    auto *bottom = new QHBoxLayout(Panel4);
    bottom->setContentsMargins(14, 12, 14, 12);
    Label1 = corvane::ui::label(Panel4, QStringLiteral("Label1"), QString());
    Label1->setFont(tahoma(16));
    BitBtn2 = corvane::ui::button(Panel4, QStringLiteral("BitBtn2"), QStringLiteral("Cut and Save"),
                                  QStringLiteral("document-save"));
    corvane::ui::keepDesignSize(*BitBtn2, {117, 25});
    bottom->addWidget(Label1, 1);
    bottom->addWidget(BitBtn2);
    corvane::ui::fixPanelHeight(*Panel4, 49);

    page->addWidget(Panel5);
    page->addWidget(Panel3);
    page->addWidget(Original_Code, 1);
    page->addWidget(Panel4);

    OpenDialog1.kind = corvane::FileDialog::Kind::Open;
    SaveDialog1.kind = corvane::FileDialog::Kind::Save;
    // An earlier piece of the same name is replaced only when the user says so.
    SaveDialog1.overwritePrompt = true;

    on(BitBtn1, &QPushButton::clicked, &TForm1::BitBtn1Click);
    on(BitBtn8, &QPushButton::clicked, &TForm1::BitBtn8Click);
    on(BitBtn17, &QPushButton::clicked, &TForm1::BitBtn17Click);
    on(BitBtn18, &QPushButton::clicked, &TForm1::BitBtn18Click);
    on(BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
    on(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    new ClickWatcher(Edit2, [this] { guarded([this] { Edit2Click(); }); });
}

void TForm1::selclick(QObject *)
{
    // A caret right of its line's end counts from the line's end, so the
    // count shown, the selection and the piece agree.
    TextPosition caret = SynEdit1->caretXY();
    caret.column = std::min(caret.column, SynEdit1->lineLengthUpTo(caret.line, caret.column) + 1);
    SynEdit1->setSelStart(caret);
    SynEdit1->setSelEnd(TextPosition{});
    Label1->setText(sizeTextOf(QStringLiteral("Selected: "), SynEdit1->selLength()));
}

void TForm1::SynEdit1KeyUp() { selclick(SynEdit1); }

void TForm1::SynEdit1CopyRefused()
{
    dialogs().plain(kCopyTooLarge.arg(corvane::LargeTextView::kCopyLimit >> 20));
}

void TForm1::Scrolldown1001Click(QObject *Sender)
{
    const int64_t lines = Sender->property("Tag").toInt();
    const int64_t left = SynEdit1->lineCount() - 1 - SynEdit1->caretXY().line;
    if (left < lines) {
        dialogs().plain(QStringLiteral("Cannot process command - only ") + QString::number(left)
                        + QStringLiteral(" lines left to the end of file"));
        return;
    }
    SynEdit1->setCaretY(SynEdit1->caretXY().line + lines);
    selclick(Sender);
}

void TForm1::BitBtn13Click(QObject *Sender)
{
    const int64_t target = SynEdit1->caretXY().line - Sender->property("Tag").toInt();
    SynEdit1->gotoLineAndCenter(target - SynEdit1->linesInWindow() / 2);
    SynEdit1->setCaretY(target);
    selclick(Sender);
}

void TForm1::Edit2Click()
{
    if (Edit2->text() == QStringLiteral("Go To Line ..."))
        Edit2->clear();
}

void TForm1::BitBtn8Click()
{
    int32_t line = 0;
    if (!corvane::TryStrToInt(Edit2->text(), line))
        dialogs().plain(QStringLiteral("Invalid Line Number!"));
    SynEdit1->gotoLineAndCenter(line);
    SynEdit1->setCaretY(int64_t(line) + 1);
    SynEdit1->setCaretX(0);
    selclick(BitBtn8);
}

void TForm1::BitBtn17Click()
{
    const bool wrapped = SynEdit1->wordWrap();
    if (wrapped)
        SynEdit1->setWordWrap(false);
    // Select All already selects from the start of the text to the caret at
    // its end, as the selection update would; that update would also pull a
    // caret far right on a long last line back to the caret limit and select
    // only part of the line. So the selection stays and only its size is
    // shown: all that remains, a mark without text included.
    SynEdit1->selectAll();
    Label1->setText(sizeTextOf(QStringLiteral("Selected: "), SynEdit1->selLength()));
    SynEdit1->setWordWrap(wrapped);
}

void TForm1::BitBtn18Click()
{
    SynEdit1->setCaretY(0);
    selclick(BitBtn18);
}

void TForm1::CheckBox1Click() { SynEdit1->setWordWrap(CheckBox1->isChecked()); }

void TForm1::BitBtn2Click()
{
    if (NoSourceLoaded) {
        dialogs().plain(QStringLiteral("Please, open the source file first."));
        return;
    }
    if (!SynEdit1->selAvail()) {
        dialogs().plain(kSelectFirst);
        return;
    }
    // A selection that does not begin at the start of the text (a drag
    // released outside the view) is taken from the start of the text to its
    // end, pieces always following on; it is shown so before the dialog, and
    // put back when no piece is written.
    const corvane::LargeTextView::Selection before = SynEdit1->selection();
    const QString labelBefore = Label1->text();
    auto keepSelection = [&] {
        SynEdit1->restoreSelection(before);
        Label1->setText(labelBefore);
    };
    if (SynEdit1->selectionBegin() != TextPosition{}) {
        SynEdit1->setSelStart(SynEdit1->selectionEnd());
        SynEdit1->setSelEnd(TextPosition{});
        Label1->setText(sizeTextOf(QStringLiteral("Selected: "), SynEdit1->selLength()));
    }
    SaveDialog1.fileName =
        OpenDialog1.fileName + QStringLiteral("_part_") + QString::number(PartCounter) + SourceExt;
    if (!dialogs().execute(SaveDialog1)) {
        keepSelection();
        return;
    }
    // Creating the piece would empty the source before it is read.
    if (SaveDialog1.fileName == OpenDialog1.fileName
        || corvane::sameExistingFile(SaveDialog1.fileName, OpenDialog1.fileName)) {
        keepSelection();
        dialogs().plain(kPieceOverSource);
        return;
    }
    // A file changed on disk since it was read is refused before anything
    // changes.
    if (!SynEdit1->text().sourceUnchanged())
        throw corvane::Error(corvane::sourceChangedMessage(OpenDialog1.fileName));
    SplitStarted = true;
    const int64_t count = SynEdit1->selLength();
    // Only a piece written whole takes its text from the view: after a
    // failure the view, the selection, the offset and the caption stay, so
    // the same piece can be saved again and no byte is in no piece.
    SplitFile2(OpenDialog1.fileName, count, SplitOffset);
    SplitOffset += count;
    setWindowTitle(QString::number(SplitOffset));
    SynEdit1->clearSelection();
    ++PartCounter;
}

bool TForm1::manualSplitExitGuard()
{
    if (!SplitStarted)
        return true;
    if (SynEdit1->textIsEmpty())
        return true;
    return dialogs().confirm(kExitQuestion);
}
