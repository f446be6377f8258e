#include "manualjoin/editorview.h"

#include "platform/filestream.h"
#include "widgets/widgetfactory.h"
#include "manualjoin/componentcalls.h"
#include "manualjoin/editoraccessibility.h"
#include "manualjoin/editorcolours.h"
#include "manualjoin/editorcomponent.h"
#include "manualjoin/editoroptions.h"
#include "manualjoin/editorencoding.h"
#include "manualjoin/feedslices.h"
#include "manualjoin/lonesurrogates.h"
#include "textcore/utf8.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace corvane {

namespace {
using Sci = QsciScintillaBase;

constexpr int kTabWidth = 8;
constexpr int kEdgeColumn = 80;
constexpr int kScrollWidthColumns = 1024;
constexpr int kGutterMinDigits = 4;
// The token of the undo steps that change no text.
constexpr unsigned long kUnchangedStep = 0;

// While the program changes the text, the component is told not to report
// each change to its container: a report makes it copy the changed text,
// which doubles the time and memory of a big insertion. The view brings its
// own state up to date afterwards.
class QuietChanges {
public:
    explicit QuietChanges(QsciScintilla *editor)
        : editor_(editor), mask_(editor->SendScintilla(Sci::SCI_GETMODEVENTMASK))
    {
        editor_->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
    }
    ~QuietChanges() { editor_->SendScintilla(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask_)); }
    QuietChanges(const QuietChanges &) = delete;
    QuietChanges &operator=(const QuietChanges &) = delete;

private:
    QsciScintilla *editor_;
    long mask_;
};

// Room for `bytes` more in one step: the component then copies a big text in
// once instead of growing its buffers around it. It grows them again unless
// the room left is larger than the insertion, hence a little more.
void makeRoomFor(QsciScintilla *editor, int64_t bytes)
{
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    editor->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(length + bytes + 4096));
}

} // namespace

EditorView::EditorView(QWidget *parent) : QWidget(parent), editor_(new EditorComponent(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    setFocusProxy(editor_);
    useOwnDocument();
    applyFixedLook();
    usePlainAccessibilityWhileUnused(editor_);
    applyScrollBarOptions(*editor_);

    // Any insertion, the user's or the program's, leaves the view with lines.
    // The component reports each change before it happens (the change
    // itself only to assistive technology), so the gutter follows the line
    // count once the change is done.
    connect(editor_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                if (type & Sci::SC_MOD_BEFOREINSERT)
                    noLines_ = false;
                if ((type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) && !gutterUpdatePending_) {
                    gutterUpdatePending_ = true;
                    QTimer::singleShot(0, this, [this] {
                        gutterUpdatePending_ = false;
                        updateGutterWidth();
                    });
                }
            });
}

EditorView::~EditorView() = default;

QsciScintilla *EditorView::component() const { return editor_; }

void EditorView::useOwnDocument()
{
    // The view draws all its text in one style, so the text needs no style
    // byte per character beside it (that would take as much memory as the
    // text); and its positions are kept in 64 bits, so that the lines of a
    // text past 2 GiB stay right. The component's settings of the text
    // (UTF-8, line breaks, tabs) belong to the document and are made after.
    const intptr_t document =
        callComponent(*editor_, Sci::SCI_CREATEDOCUMENT, 0,
                      Sci::SC_DOCUMENTOPTION_STYLES_NONE | Sci::SC_DOCUMENTOPTION_TEXT_LARGE);
    callComponent(*editor_, Sci::SCI_SETDOCPOINTER, 0, document);
    callComponent(*editor_, Sci::SCI_RELEASEDOCUMENT, 0, document);
}

void EditorView::applyFixedLook()
{
    editor_->setUtf8(true);
    const QFont font = ui::fixedWidthFont();
    editor_->setFont(font);
    editor_->setMarginsFont(font);
    editor_->setEolMode(QsciScintilla::EolWindows);
    editor_->setTabWidth(kTabWidth);
    editor_->setIndentationsUseTabs(false);
    editor_->setAutoIndent(true);
    editor_->setBackspaceUnindents(true);

    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    editor_->setMarginLineNumbers(0, true);
    editor_->setMarginWidth(1, 0);
    updateGutterWidth();

    editor_->setEdgeMode(QsciScintilla::EdgeLine);
    editor_->setEdgeColumn(kEdgeColumn);
    followPaletteColours(*editor_);

    // The caret never stands right of a line's end, and the view follows it
    // with the least scrolling that shows it.
    editor_->SendScintilla(Sci::SCI_SETVIRTUALSPACEOPTIONS, Sci::SCVS_NONE);
    // In a block (Alt+Shift with the arrow keys, or Alt with the mouse) each
    // line has a selection of its own, and typing, Backspace, Delete and
    // pasting act on every one, as adding a file at the cursor does.
    editor_->SendScintilla(Sci::SCI_SETADDITIONALSELECTIONTYPING, 1UL);
    editor_->SendScintilla(Sci::SCI_SETMULTIPASTE, static_cast<unsigned long>(Sci::SC_MULTIPASTE_EACH));
    editor_->SendScintilla(Sci::SCI_SETXCARETPOLICY, Sci::CARET_EVEN, 0L);
    editor_->SendScintilla(Sci::SCI_SETYCARETPOLICY, Sci::CARET_EVEN, 0L);

    const long columnWidth = editor_->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, "M");
    editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTH, static_cast<unsigned long>(kScrollWidthColumns * columnWidth));
    editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1UL);
}

void EditorView::updateGutterWidth()
{
    const int digits = std::max<int>(kGutterMinDigits, QString::number(editor_->lines()).size());
    editor_->setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

int64_t EditorView::byteOf(TextPosition position) const
{
    const LineBytes line = lineBytes(*editor_, position.line);
    const long length = line.end - line.start;
    return line.start + editorOffsetOfUnits(rangePointer(*editor_, line.start, length), length, position.column - 1);
}

TextPosition EditorView::positionOfByte(int64_t byte) const
{
    const long lineIndex = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(byte));
    const LineBytes line = lineBytes(*editor_, lineIndex + 1);
    const long length = std::clamp<long>(static_cast<long>(byte) - line.start, 0, line.end - line.start);
    return {editorUnitsOf(rangePointer(*editor_, line.start, length), length) + 1, lineIndex + 1};
}

int64_t EditorView::lineLength(int64_t line) const
{
    const LineBytes bytes = lineBytes(*editor_, line);
    return editorUnitsOf(rangePointer(*editor_, bytes.start, bytes.end - bytes.start), bytes.end - bytes.start);
}

TextPosition EditorView::withinText(TextPosition position) const
{
    return applyCaretRule(position, lineCount(), [this](int64_t line) { return lineLength(line); }, CaretOptions{});
}

// ---- Lines ----

int64_t EditorView::lineCount() const
{
    return noLines_ ? 0 : editor_->SendScintilla(Sci::SCI_GETLINECOUNT);
}

QString EditorView::line(int64_t number) const
{
    if (number < 1 || number > lineCount())
        return {};
    const LineBytes bytes = lineBytes(*editor_, number);
    return textOfRange(*editor_, bytes.start, bytes.end);
}

QStringList EditorView::lines() const
{
    QStringList result;
    const int64_t count = lineCount();
    result.reserve(count);
    for (int64_t n = 1; n <= count; ++n)
        result.append(line(n));
    return result;
}

void EditorView::addStrings(const QStringList &lines)
{
    if (!lines.isEmpty())
        appendBytes(editorBytesOf(lines.join(QStringLiteral("\r\n"))), {});
}

void EditorView::addStrings(const EditorText &text, const Feeding &feeding)
{
    if (text.count() > 0)
        appendBytes(text.bytes(), feeding);
}

bool EditorView::feedBytes(const QByteArray &bytes, bool atEnd, const Feeding &feeding, int64_t &fed, int64_t total)
{
    const auto put = [this, atEnd](const char *data, int64_t size) {
        editor_->SendScintilla(atEnd ? Sci::SCI_APPENDTEXT : Sci::SCI_ADDTEXT, static_cast<uintptr_t>(size), data);
    };
    if (!feeding.between) {
        put(bytes.constData(), bytes.size());
        fed += bytes.size();
        return true;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    int64_t at = 0;
    int64_t slice = int64_t(1) << 20;
    while (at < bytes.size()) {
        const int64_t end = sliceEnd(p, bytes.size(), at, slice);
        const auto start = std::chrono::steady_clock::now();
        put(bytes.constData() + at, end - at);
        fed += end - at;
        slice = nextSlice(end - at, std::chrono::steady_clock::now() - start, feeding.sliceTime);
        at = end;
        if (fed < total && !feeding.between(fed))
            return false;
    }
    return true;
}

void EditorView::appendBytes(const QByteArray &bytes, const Feeding &feeding)
{
    watchLoneSurrogatesIn(bytes);
    {
        QuietChanges quiet(editor_);
        // Only the end of the text grows, so the recorded edits before it stay
        // valid while this one is left out of the history.
        editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
        makeRoomFor(editor_, bytes.size() + 2); // and a line break
        // The first new line starts a line of its own.
        if (!noLines_)
            editor_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(2), "\r\n");
        int64_t fed = 0;
        feedBytes(bytes, true, feeding, fed, bytes.size());
        editor_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    }
    afterProgramEdit();
}

void EditorView::afterProgramEdit()
{
    noLines_ = false;
    updateGutterWidth();
}

void EditorView::clearAll()
{
    editor_->SendScintilla(Sci::SCI_CLEARALL);
    editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(Sci::SCI_SETSAVEPOINT);
    noLines_ = true;
    editor_->mayHoldLoneSurrogates(false);
}

QString EditorView::text() const
{
    if (noLines_)
        return {};
    return withCrLfBreaks(textOfRange(*editor_, 0, editor_->SendScintilla(Sci::SCI_GETLENGTH)));
}

int64_t EditorView::byteSize() const
{
    return editor_->SendScintilla(Sci::SCI_GETLENGTH);
}

void EditorView::saveToFile(const QString &path) const
{
    // The view always saves UTF-16 little-endian with CR LF: its bytes are
    // converted and written a piece at a time.
    FileStream file = FileStream::create(path);
    const QByteArray mark = markOf(saveEncoding());
    file.write(mark.constData(), mark.size());
    if (!noLines_) {
        const long length = editor_->SendScintilla(Sci::SCI_GETLENGTH);
        const char *bytes = reinterpret_cast<const char *>(callComponent(*editor_, Sci::SCI_GETCHARACTERPOINTER));
        forEachUtf16LePiece(bytes, length, [&file](const char *piece, int64_t size) { file.write(piece, size); });
    }
    file.close();
}

// ---- Caret and selection ----

TextPosition EditorView::caretXY() const
{
    return positionOfByte(editor_->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void EditorView::placeCaret(TextPosition position)
{
    const int64_t byte = byteOf(withinText(position));
    editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(byte));
    editor_->SendScintilla(Sci::SCI_SCROLLCARET);
    editor_->SendScintilla(Sci::SCI_CHOOSECARETX);
}

void EditorView::setCaretX(int64_t column)
{
    placeCaret({column, caretXY().line});
}

void EditorView::setCaretY(int64_t line)
{
    placeCaret({caretXY().column, line});
}

void EditorView::gotoLineAndCenter(int64_t line)
{
    const TextPosition target = withinText({1, line});
    editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(byteOf(target)));
    const long row = editor_->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(target.line - 1));
    const long top = editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long rows = editor_->SendScintilla(Sci::SCI_LINESONSCREEN);
    if (row < top || row >= top + rows)
        editor_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, row - rows / 2)));
    // The line is in view now; this only scrolls sideways.
    editor_->SendScintilla(Sci::SCI_SCROLLCARET);
    editor_->SendScintilla(Sci::SCI_CHOOSECARETX);
}

void EditorView::selectAll()
{
    // SCI_SETSEL scrolls the caret into view.
    editor_->SendScintilla(Sci::SCI_SETSEL, 0UL, editor_->SendScintilla(Sci::SCI_GETLENGTH));
}

void EditorView::setSelection(TextPosition anchor, TextPosition caret)
{
    editor_->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(byteOf(withinText(anchor))),
                           static_cast<long>(byteOf(withinText(caret))));
}

bool EditorView::selAvail() const
{
    return editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART) != editor_->SendScintilla(Sci::SCI_GETSELECTIONEND);
}

TextPosition EditorView::blockBegin() const
{
    return positionOfByte(editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART));
}

TextPosition EditorView::blockEnd() const
{
    return positionOfByte(editor_->SendScintilla(Sci::SCI_GETSELECTIONEND));
}

QString EditorView::selText() const
{
    return withCrLfBreaks(textOfRange(*editor_, editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART),
                                      editor_->SendScintilla(Sci::SCI_GETSELECTIONEND)));
}

void EditorView::setSelText(const QString &text)
{
    replaceSelection(editorBytesOf(text), {});
}

void EditorView::setSelText(const EditorText &text, const Feeding &feeding)
{
    replaceSelection(text.bytes(), feeding);
}

std::vector<std::pair<TextPosition, TextPosition>> EditorView::selections() const
{
    std::vector<std::pair<TextPosition, TextPosition>> result;
    for (const ByteRange &range : selectionRanges(*editor_))
        result.emplace_back(positionOfByte(range.start), positionOfByte(range.end));
    return result;
}

void EditorView::watchLoneSurrogatesIn(const QByteArray &bytes)
{
    if (holdsLoneSurrogate(bytes.constData(), bytes.size()))
        editor_->mayHoldLoneSurrogates(true);
}

void EditorView::replaceSelection(const QByteArray &bytes, const Feeding &feeding)
{
    watchLoneSurrogatesIn(bytes);
    const std::vector<ByteRange> ranges = selectionRanges(*editor_);
    const long mainStart = editor_->SendScintilla(
        Sci::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(editor_->SendScintilla(Sci::SCI_GETMAINSELECTION)));
    const bool several = ranges.size() > 1;
    const bool replacing = std::any_of(ranges.begin(), ranges.end(), [](const ByteRange &r) { return r.end > r.start; });
    // A removal with an insertion is one step, and so are insertions at
    // several places and a step that changes nothing. An insertion alone
    // stays ungrouped, so the component joins it to typing that ended at the
    // caret.
    const bool grouped = several || replacing || bytes.isEmpty();
    // Where the caret goes: after the text that replaces the main selection,
    // moved by what the selections before it gain or lose.
    long caret = mainStart + long(bytes.size());
    for (const ByteRange &range : ranges)
        if (range.start < mainStart)
            caret += long(bytes.size()) - (range.end - range.start);
    {
        QuietChanges quiet(editor_);
        if (grouped)
            editor_->SendScintilla(Sci::SCI_BEGINUNDOACTION);
        if (!bytes.isEmpty())
            makeRoomFor(editor_, int64_t(ranges.size()) * bytes.size());
        // From the last selection to the first, so that the places of those
        // before stay as they are.
        const int64_t total = int64_t(ranges.size()) * bytes.size();
        int64_t fed = 0;
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            if (range->end > range->start)
                editor_->SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(range->start),
                                       range->end - range->start);
            editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(range->start));
            // With a length the text may hold U+0000.
            if (!bytes.isEmpty() && !feedBytes(bytes, false, feeding, fed, total))
                break;
        }
        if (bytes.isEmpty() && !replacing)
            editor_->SendScintilla(Sci::SCI_ADDUNDOACTION, kUnchangedStep, 0L);
        if (grouped)
            editor_->SendScintilla(Sci::SCI_ENDUNDOACTION);
    }
    if (replacing || !bytes.isEmpty())
        afterProgramEdit();
    editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    editor_->SendScintilla(Sci::SCI_SCROLLCARET);
    editor_->SendScintilla(Sci::SCI_CHOOSECARETX);
}

void EditorView::rewriteWholeText()
{
    // Writing the text over itself changes nothing but the history, as
    // writing nothing after its end does, which records a step of its own
    // without a copy of the text. Nor is the text selected on the way: on X11
    // a selection is offered to other programs, which copies all of it.
    editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, editor_->SendScintilla(Sci::SCI_GETLENGTH));
    replaceSelection(QByteArray(), {});
}

// ---- Display ----

bool EditorView::caretInWindow() const
{
    const long caret = editor_->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long y = editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, caret);
    const long height = editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL);
    return y >= 0 && y + height <= editor_->viewport()->height();
}

void EditorView::setWordWrap(bool on)
{
    if (on == wordWrap_)
        return;
    const bool caretWasInView = caretInWindow();
    wordWrap_ = on;
    // The component keeps the text line at the top of the window there.
    editor_->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    if (caretWasInView && !caretInWindow())
        editor_->SendScintilla(Sci::SCI_SCROLLCARET);
}

int64_t EditorView::topLine() const
{
    return editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)) + 1;
}

int64_t EditorView::linesInWindow() const
{
    return editor_->SendScintilla(Sci::SCI_LINESONSCREEN);
}

// ---- Undo ----

bool EditorView::canUndo() const
{
    return editor_->SendScintilla(Sci::SCI_CANUNDO) != 0;
}

void EditorView::undo()
{
    editor_->SendScintilla(Sci::SCI_UNDO);
}

} // namespace corvane
