#pragma once
// Positions in a list of lines and the arithmetic on them: a position is
// (column, line), both from 1, the column counting UTF-16 code units. The
// character index of a position counts the units before it, every line break
// as two (as if it were CR LF).
#include <QStringList>
#include <compare>
#include <cstdint>
#include <functional>

namespace corvane {

struct TextPosition {
    int64_t column = 1;
    int64_t line = 1;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
    // Positions order by line, then column.
    friend std::strong_ordering operator<=>(const TextPosition &a, const TextPosition &b)
    {
        if (auto c = a.line <=> b.line; c != 0)
            return c;
        return a.column <=> b.column;
    }
};

// The furthest column a caret may reach right of a line's end where the view
// lets it stand there: the scrolling width (1024 columns) plus one.
inline constexpr int64_t kScrollPastEolLimit = 1025;

// How far right of a line's end the caret may stand.
struct CaretOptions {
    bool scrollPastEol = false;
    bool wordWrap = false;
};

// The length in units of line `line` (from 1, within 1..lineCount).
using LineLengthOf = std::function<int64_t(int64_t line)>;

// Character index of a position: the lengths + 2 of the lines before its line
// (a line past the last counts as the last), plus column - 1. A column right
// of the line's end adds its full distance.
int64_t charIndexOf(const QStringList &lines, TextPosition position);

// The position of a character index. An index on the second unit of a break
// gives the column one right of the line's end; an index past the text gives
// (1, lineCount + 1).
TextPosition positionOfCharIndex(const QStringList &lines, int64_t index);

// Caret rule: the line clamped to 1..lineCount (1 with no lines); the column
// at least 1 and at most the line's length + 1, or kScrollPastEolLimit with
// scroll past the end, or unlimited while word wrap is also on.
TextPosition applyCaretRule(TextPosition position, int64_t lineCount, const LineLengthOf &lengthOf,
                            CaretOptions options);

// Selection rule: the caret rule, then the column at most the line's length + 1.
TextPosition applySelectionRule(TextPosition position, int64_t lineCount, const LineLengthOf &lengthOf,
                                CaretOptions options);

// Both rules on a line list.
TextPosition applyCaretRule(const QStringList &lines, TextPosition position, CaretOptions options);
TextPosition applySelectionRule(const QStringList &lines, TextPosition position, CaretOptions options);

// The position after the last unit of the last line; (1, 1) with no lines.
TextPosition endOfText(const QStringList &lines);

// The text between two positions (in either order, each clamped by the
// selection rule), CR LF between lines.
QString textBetween(const QStringList &lines, TextPosition a, TextPosition b);

} // namespace corvane
