/*
 * Converts between 1-based positions and 0-based character indexes, limits positions to the text
 * and copies out ranges. Indexes and copied text count each line break as two characters, CR LF.
 * The two limiting rules work on a line count and a length function, and the QStringList overloads
 * supply both, so the same rules serve text held in other ways.
 */
#include "textcore/positions.h"

#include <algorithm>

namespace corvane {

int64_t charIndexOf(const QStringList &lines, TextPosition position)
{
    // A line past the end counts as the last one; an empty list gives no lines to add.
    const int64_t before = std::min<int64_t>(position.line, lines.size()) - 1;
    int64_t index = 0;
    for (int64_t i = 0; i < before; ++i)
        index += lines.at(i).size() + 2;
    return index + position.column - 1;
}

TextPosition positionOfCharIndex(const QStringList &lines, int64_t index)
{
    int64_t start = 0;
    for (int64_t i = 0; i < lines.size(); ++i) {
        const int64_t length = lines.at(i).size();
        if (start + length + 2 > index)
            return {index - start + 1, i + 1};
        start += length + 2;
    }
    return {1, int64_t(lines.size()) + 1};
}

TextPosition applyCaretRule(TextPosition position, int64_t lineCount, const LineLengthOf &lengthOf,
                            CaretOptions options)
{
    TextPosition p = position;
    p.line = std::clamp<int64_t>(p.line, 1, std::max<int64_t>(lineCount, 1));
    // Without lines, lengthOf is not called and column 1 is the limit, unless scrolling past the
    // end is on.
    int64_t maxColumn = 1;
    if (options.scrollPastEol)
        maxColumn = options.wordWrap ? INT64_MAX : kScrollPastEolLimit;
    else if (lineCount > 0)
        maxColumn = lengthOf(p.line) + 1;
    p.column = std::clamp<int64_t>(p.column, 1, maxColumn);
    return p;
}

TextPosition applySelectionRule(TextPosition position, int64_t lineCount, const LineLengthOf &lengthOf,
                                CaretOptions options)
{
    TextPosition p = applyCaretRule(position, lineCount, lengthOf, options);
    // The caret rule may leave the column past the line's end; a selection stops right after the
    // last character.
    const int64_t lineEnd = lineCount > 0 ? lengthOf(p.line) + 1 : 1;
    p.column = std::min(p.column, lineEnd);
    return p;
}

static LineLengthOf lengthsOf(const QStringList &lines)
{
    // Holds a reference, so the list must outlive the returned function.
    return [&lines](int64_t line) { return int64_t(lines.at(line - 1).size()); };
}

TextPosition applyCaretRule(const QStringList &lines, TextPosition position, CaretOptions options)
{
    return applyCaretRule(position, lines.size(), lengthsOf(lines), options);
}

TextPosition applySelectionRule(const QStringList &lines, TextPosition position, CaretOptions options)
{
    return applySelectionRule(position, lines.size(), lengthsOf(lines), options);
}

TextPosition endOfText(const QStringList &lines)
{
    if (lines.isEmpty())
        return {1, 1};
    return {int64_t(lines.last().size()) + 1, int64_t(lines.size())};
}

QString textBetween(const QStringList &lines, TextPosition a, TextPosition b)
{
    if (lines.isEmpty())
        return {};
    // The ends may come in either order, and once limited they keep mid and left within their
    // lines.
    TextPosition from = applySelectionRule(lines, std::min(a, b), {});
    TextPosition to = applySelectionRule(lines, std::max(a, b), {});
    if (from.line == to.line)
        return lines.at(from.line - 1).mid(from.column - 1, to.column - from.column);
    QString text = lines.at(from.line - 1).mid(from.column - 1);
    for (int64_t l = from.line + 1; l < to.line; ++l)
        text += QStringLiteral("\r\n") + lines.at(l - 1);
    text += QStringLiteral("\r\n") + lines.at(to.line - 1).left(to.column - 1);
    return text;
}

} // namespace corvane
