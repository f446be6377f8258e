// The manual join page: a document composed in an editor from text files
// inserted at the caret or appended after the last line, then saved.
#include "app/Unit1.h"

#include "widgets/widgetfactory.h"
#include "manualjoin/addchecks.h"
#include "manualjoin/addingfile.h"
#include "manualjoin/editorview.h"
#include "manualjoin/editortext.h"
#include "manualjoin/textload.h"
#include "platform/backgroundjob.h"
#include "platform/memory.h"
#include "platform/warmheap.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Owns the loader, which is no widget, on behalf of its panel.
class LoaderHolder : public QObject {
public:
    using QObject::QObject;
    corvane::EditorText document;
};

// A bar 49 pixels high, or higher when the desktop's font needs more.
constexpr int kBarHeight = 49;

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

    Panel6 = corvane::ui::panel(TabSheet4, QStringLiteral("Panel6"));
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
    corvane::ui::fixPanelHeight(*Panel6, kBarHeight);

    Panel7 = new QFrame(TabSheet4);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto *viewArea = new QGridLayout(Panel7);
    viewArea->setContentsMargins(0, 0, 0, 0);
    // The panel's caption, covered by the document view.
    QLabel *caption = corvane::ui::label(Panel7, QStringLiteral("Panel7Caption"), QStringLiteral("Loading File ..."));
    caption->setAlignment(Qt::AlignCenter);
    viewArea->addWidget(caption, 0, 0);

    Panel8 = corvane::ui::panel(TabSheet4, QStringLiteral("Panel8"));
    auto *bottom = new QHBoxLayout(Panel8);
    bottom->setContentsMargins(14, 12, 14, 12);
    BitBtn29 = corvane::ui::button(Panel8, QStringLiteral("BitBtn29"), QStringLiteral("Save File"),
                                   QStringLiteral("document-save"));
    bottom->addStretch(1);
    bottom->addWidget(BitBtn29);
    corvane::ui::fixPanelHeight(*Panel8, kBarHeight);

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
    availableMemory = corvane::availableMemory;
}

// Add File at Cursor.
void TForm1::BitBtn28Click()
{
    addFileToDocument(true);
}

// Add File to the end.
void TForm1::BitBtn30Click()
{
    addFileToDocument(false);
}

void TForm1::addFileToDocument(bool atCursor)
{
    // The loader is emptied even when the dialog is then cancelled.
    SynEdit4->clear();
    if (!dialogs().execute(OpenDialog5))
        return;
    const QString path = OpenDialog5.fileName;
    // The program's big blocks come from its heap while the file is added,
    // the file's bytes among them, whose pages the document then reuses.
    corvane::WarmHeap warm;
    corvane::EditorTextLoad load(path);

    // A file that cannot fit whatever its text is refused before it is read.
    corvane::AddSize size;
    size.fileBytes = load.fileSize();
    size.insertions = atCursor ? int64_t(SynEdit3->selections().size()) : 1;
    size.undoable = atCursor;
    size.documentBytes = SynEdit3->byteSize();
    const std::optional<int64_t> available = availableMemory ? availableMemory() : std::nullopt;
    const auto refuseForMemory = [&](int64_t needed) {
        dialogs().message(corvane::MessageForm::Error,
                          corvane::tooLargeForMemoryText(path, size.fileBytes, needed, available.value_or(0)));
    };
    if (const int64_t least = corvane::leastMemoryToAdd(size.fileBytes, size.documentBytes);
        !corvane::fitsInMemory(least, available)) {
        refuseForMemory(least);
        return;
    }

    // A close request meanwhile stops the add; the window closes after it.
    const auto closeAfterwards = qScopeGuard([this] { closeIfRequestedDuringRun(); });
    const RunInProgress running(*this);
    const auto closing = [this] { return closeRequestedDuringRun(); };
    corvane::AddingFile adding(*this, *SynEdit3, *Panel7->findChild<QLabel *>(QStringLiteral("Panel7Caption")),
                               [this] { processEventsDuringRun(); });
    // The memory the document grows into is made ready while the workers
    // read, first for the least text the file can give.
    corvane::AddSize least = size;
    least.textBytes = load.leastTextBytes();
    warm.hold(corvane::documentGrowth(least).buffer);

    // Read and measured off the window's thread, then looked at.
    {
        corvane::BackgroundJob measuring([&load](corvane::BackgroundJob::Progress &progress) {
            load.readAndMeasure(progress);
        });
        if (!adding.waitFor(measuring, 0, 400, closing, warm))
            return;
        measuring.finish();
    }
    const corvane::EditorTextReader::Measure &measure = load.measure();
    size.textBytes = measure.bytes;
    size.lines = measure.lines;
    if (measure.holdsNul) {
        adding.end();
        if (!dialogs().warnDefaultNo(corvane::looksBinaryText(path)))
            return;
    }
    if (size.documentBytes + size.insertions * (size.textBytes + 2) > corvane::editorCapacity()) {
        adding.end();
        dialogs().message(corvane::MessageForm::Error, corvane::tooLargeForEditorText(path, size.fileBytes));
        return;
    }
    if (const int64_t needed = corvane::memoryNeededToAdd(size); !corvane::fitsInMemory(needed, available)) {
        adding.end();
        refuseForMemory(needed);
        return;
    }

    // Made off the window's thread; then the document is fed on it, a slice
    // at a time, into the memory made ready meanwhile (the text's bytes in
    // one block, the rest where the file's bytes were when the text is made
    // anew).
    const corvane::DocumentGrowth growth = corvane::documentGrowth(size);
    warm.hold(std::max(growth.buffer, growth.total - (measure.fileBytesAreText ? 0 : size.fileBytes)));
    {
        corvane::BackgroundJob making([&load](corvane::BackgroundJob::Progress &progress) { load.make(progress); });
        if (!adding.waitFor(making, 400, 200, closing, warm))
            return;
        making.finish();
    }
    *SynEdit4 = load.takeText();
    adding.finishWarming(warm, 600);
    warm.letGo();
    const int64_t total = std::max<int64_t>(size.insertions * SynEdit4->bytes().size(), 1);
    corvane::Feeding feeding;
    feeding.between = [&](int64_t done) {
        adding.between(600 + int(done * 400 / total));
        return !closing();
    };
    if (atCursor)
        SynEdit3->setSelText(*SynEdit4, feeding);
    else
        SynEdit3->addStrings(*SynEdit4, feeding);
    if (closing())
        return;
    adding.end();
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
