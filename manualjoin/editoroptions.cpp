/*
 * Carries out the End and Tab keys by Scintilla messages and adds behaviour to the vertical scroll
 * bar. A key enters through handleOptionKey, whose result says whether it was dealt with here; the
 * line's bytes go to the functions of editorkeys.h, and their answer becomes a caret position or a
 * run of spaces. Both keys need a single selection. The scroll bar part runs from signals
 * connected by applyScrollBarOptions, so a second call on the same editor would connect them
 * twice.
 */
#include "manualjoin/editoroptions.h"

#include "manualjoin/componentcalls.h"
#include "manualjoin/editorkeys.h"

#include <Qsci/qsciscintilla.h>

#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace corvane {

namespace {

using Sci = QsciScintillaBase;

struct LineRange {
    long start;
    long end; // before the line break
    const char *bytes(const QsciScintilla &editor) const
    {
        return componentBytes(editor, start, end - start);
    }
};

LineRange lineRange(const QsciScintilla &editor, long line)
{
    return {editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)),
            editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))};
}

bool oneSelection(const QsciScintilla &editor)
{
    return editor.SendScintilla(Sci::SCI_GETSELECTIONS) == 1;
}

// The second message makes the new column the one that later up and down moves aim for, instead of
// the column held before the jump.
void showCaret(QsciScintilla &editor)
{
    editor.SendScintilla(Sci::SCI_SCROLLCARET);
    editor.SendScintilla(Sci::SCI_CHOOSECARETX);
}

bool enhancedEnd(QsciScintilla &editor, bool extend)
{
    if (!oneSelection(editor))
        return false;
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const LineRange line = lineRange(editor, editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
    // In a line from 100 to 110 that ends in 3 blanks, a caret at 104 goes to 107, and one at 107
    // to 110.
    const long target = line.start + enhancedEndTarget(line.bytes(editor), line.end - line.start, caret - line.start);
    // Shift+End keeps the anchor and so extends the selection.
    editor.SendScintilla(extend ? Sci::SCI_SETCURRENTPOS : Sci::SCI_SETEMPTYSELECTION,
                         static_cast<unsigned long>(target));
    showCaret(editor);
    return true;
}

bool smartTab(QsciScintilla &editor)
{
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (!oneSelection(editor) || editor.SendScintilla(Sci::SCI_GETANCHOR) != caret)
        return false;
    const long line = editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    if (line == 0)
        return false;
    const LineRange above = lineRange(editor, line - 1);
    const long column = editor.SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(caret));
    // A target found lies right of the caret's column, so the count of blanks is positive: column
    // 3 and target 8 give 5 spaces.
    const int64_t target = nextWordStartColumn(above.bytes(editor), above.end - above.start, column,
                                               int(editor.SendScintilla(Sci::SCI_GETTABWIDTH)));
    if (target < 0)
        return false;
    // Inserted as typing is, so it undoes with the typing around it.
    const QByteArray blanks(target - column, ' ');
    editor.SendScintilla(Sci::SCI_ADDTEXT, static_cast<uintptr_t>(blanks.size()), blanks.constData());
    showCaret(editor);
    return true;
}

} // namespace

bool handleOptionKey(QsciScintilla &editor, const QKeyEvent &event)
{
    // End on the numeric keypad carries the keypad modifier, which would fail the comparisons
    // below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_End && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))
        return enhancedEnd(editor, modifiers == Qt::ShiftModifier);
    if (event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return smartTab(editor);
    return false;
}

void applyScrollBarOptions(QsciScintilla &editor)
{
    QScrollBar *bar = editor.verticalScrollBar();
    // The scroll bar counts rows on screen; the hint names the text line.
    QObject::connect(bar, &QScrollBar::valueChanged, &editor, [&editor, bar](int row) {
        // Keys and the wheel change the value too; the hint is for dragging alone.
        if (!bar->isSliderDown())
            return;
        const long line = editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(row)) + 1;
        QToolTip::showText(QCursor::pos(), QStringLiteral("Top Line: %1").arg(line), bar);
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, &editor, [] { QToolTip::hideText(); });
    // A page through the scroll bar keeps one line of the last page in sight.
    QObject::connect(bar, &QScrollBar::actionTriggered, &editor, [bar](int action) {
        // Qt emits actionTriggered with the slider position already moved but value() still old,
        // then takes the value from the position. So the step starts from value() and overwrites
        // the position: a page step of 30 leads from 100 to 129.
        const int step = std::max(1, bar->pageStep() - 1);
        if (action == QAbstractSlider::SliderPageStepAdd)
            bar->setSliderPosition(std::min(bar->value() + step, bar->maximum()));
        else if (action == QAbstractSlider::SliderPageStepSub)
            bar->setSliderPosition(std::max(bar->value() - step, bar->minimum()));
    });
}

} // namespace corvane
