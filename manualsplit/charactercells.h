#pragma once
// How the manual split view cuts a line into the cells it draws: each
// character gets a cell of its own, drawn without joining it to its
// neighbours and in the order of the file (right-to-left text too). A cell is
// one column wide, two for a wide character (CJK, emoji, any character of two
// units), and a tab reaches to the next stop. A combining mark goes into the
// cell of the character before it, so a letter and its accents are one cell;
// a cut, a click and the caret only ever fall between cells, never inside a
// character.
#include <QChar>
#include <QStringView>
#include <cstdint>

namespace corvane {

// Whether `unit` is drawn in the cell of the unit before it: the second unit
// of a surrogate pair, or a combining mark after anything but a tab.
inline bool joinsPrevious(QChar before, QChar unit)
{
    if (unit.isLowSurrogate())
        return before.isHighSurrogate();
    return unit.isMark() && before != u'\t' && !unit.isSurrogate();
}

// Whether the unit at `at` of `units` (from 0) begins no cell of its own.
inline bool insideCell(QStringView units, int64_t at)
{
    return at > 0 && at < units.size() && joinsPrevious(units[at - 1], units[at]);
}

// A character that takes two columns (East Asian wide and full-width forms,
// most emoji).
bool isWideCharacter(char32_t c);

// The columns taken by the unit at `at` of a row that is at `column` (from
// the row's start): 0 inside a cell, a tab to the next stop of `tabWidth`.
int64_t columnsOfUnit(QStringView row, int64_t at, int64_t column, int tabWidth);

// Valid UTF-8 from a character's start to `to`: whether every character there
// takes one column and no combining mark follows any (tabs aside, which
// `tabs` reports), so the row can be laid out by counting characters.
bool oneColumnEach(const unsigned char *bytes, int64_t from, int64_t to, bool &tabs);

} // namespace corvane
