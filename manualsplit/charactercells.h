#pragma once
// How the manual split view cuts a line into the cells it draws, clicks and
// cuts between: a cell is what a reader takes for one character, an extended
// grapheme cluster (a letter with its combining marks, an emoji with its
// skin tone or several joined by U+200D, a pair of regional indicators, a
// Hangul syllable written in jamo). A cut, a click and the caret only ever
// fall between cells. A cell is one column wide, two for a wide character
// (CJK, emoji, any character of two units) or one drawn as an emoji (with
// U+FE0F), and a tab reaches to the next stop.
//
// Clusters are found by Qt's boundary finder, run from a place where a cell
// surely begins: the line's start, or between two units that never join
// anything (neverJoins). Where such places lie further apart than
// kLongestLookBack units (a line of nothing but combining marks), a cell also
// begins at every multiple of that count from the line's start (LargeText
// finds those), so no answer looks back further than twice that.
#include <QChar>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace corvane {

inline constexpr int64_t kLongestLookBack = 4096;

// A unit that never belongs to a cell with the unit before or after it: not
// a mark, no joiner, no part of a Hangul syllable, no prepended sign and no
// half of a pair of surrogates. Between two such units a cell always begins,
// and what came before them does not change where later cells begin.
bool neverJoins(QChar unit);

inline bool cellSurelyBeginsBetween(QChar before, QChar unit) { return neverJoins(before) && neverJoins(unit); }

// Which units of a run begin a cell: bit i for unit i. The run itself must
// begin where a cell begins (see above); `forced` lists further units (from
// the run's start) where a cell begins because of the look back's limit.
class CellStarts {
public:
    // A run of `size` units each of which begins a cell.
    explicit CellStarts(int64_t size = 0) : size_(size) {}
    explicit CellStarts(QStringView units, const std::vector<int64_t> &forced = {});

    int64_t size() const { return size_; }
    // Whether unit `at` begins a cell; true at 0 and from the run's end on.
    bool begins(int64_t at) const
    {
        if (at <= 0 || at >= size_ || bits_.empty())
            return true;
        return (bits_[size_t(at >> 6)] >> (at & 63)) & 1;
    }
    // The cells of the units [from, from + count) of this run.
    CellStarts part(int64_t from, int64_t count) const;

private:
    void set(int64_t at, bool begins);
    // The cells of the units [from, to), a piece where a cell begins at
    // `from` and no later place tells that one surely begins.
    void findCells(QStringView units, int64_t from, int64_t to);

    int64_t size_ = 0;
    std::vector<uint64_t> bits_; // empty when every unit begins a cell
};

// A character that takes two columns (East Asian wide and full-width forms,
// most emoji).
bool isWideCharacter(char32_t c);

// The columns taken by the cell that begins at unit `at` of a row and ends
// before `end`, when it stands at `column` (from the row's start): a tab to
// the next stop of `tabWidth`.
int64_t columnsOfCell(QStringView row, int64_t at, int64_t end, int64_t column, int tabWidth);

// Valid UTF-8 from a character's start to `to`: whether every character there
// takes one column and is a cell of its own (tabs aside, which `tabs`
// reports), so the row can be laid out by counting characters.
bool oneColumnEach(const unsigned char *bytes, int64_t from, int64_t to, bool &tabs);

} // namespace corvane
