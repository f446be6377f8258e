#include "manualsplit/charactercells.h"

#include "textcore/utf8.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>

namespace corvane {

bool neverJoins(QChar unit)
{
    const char16_t u = unit.unicode();
    if (u < 0x300)
        return u != u'\r'; // CR LF is one cluster
    if (QChar::isSurrogate(u) || unit.isMark())
        return false;
    // Hangul jamo and syllables join each other.
    if ((u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F) || (u >= 0xAC00 && u <= 0xD7FF))
        return false;
    // Signs prepended to what follows (Arabic number signs and the like).
    if ((u >= 0x0600 && u <= 0x0605) || u == 0x06DD || u == 0x070F || u == 0x0890 || u == 0x0891 || u == 0x08E2
        || u == 0x0D4E)
        return false;
    // Joiners, and the few that extend the unit before without being marks.
    switch (u) {
    case 0x200C: case 0x200D: case 0x0E33: case 0x0EB3: case 0xFF9E: case 0xFF9F:
        return false;
    default:
        return true;
    }
}

namespace {

// A character that extends the one before it into its cell (a mark, a
// joiner, a skin tone, a tag and the few letters that act as marks), unless
// that one is a control.
bool extendsPrevious(char32_t c)
{
    return QChar::isMark(c) || c == 0x200C || c == 0x200D || c == 0x0E33 || c == 0x0EB3 || c == 0xFF9E || c == 0xFF9F
           || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return c != 0x200C && c != 0x200D
           && (category == QChar::Other_Control || category == QChar::Other_Format
               || category == QChar::Separator_Line || category == QChar::Separator_Paragraph
               || category == QChar::Other_Surrogate);
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

} // namespace

CellStarts::CellStarts(QStringView units, const std::vector<int64_t> &forced) : size_(units.size())
{
    if (std::all_of(units.begin(), units.end(), neverJoins) && forced.empty())
        return;
    bits_.assign(size_t((size_ + 63) / 64), 0);
    // The finder sees each piece between two places where a cell surely
    // begins (or is forced to) on its own: what it finds in a piece then
    // never depends on what came before, however far back a computation
    // starts.
    int64_t from = 0;
    auto nextForced = forced.begin();
    for (int64_t at = 1; at <= size_; ++at) {
        while (nextForced != forced.end() && *nextForced < at)
            ++nextForced;
        const bool forcedHere = nextForced != forced.end() && *nextForced == at;
        if (at == size_ || forcedHere || cellSurelyBeginsBetween(units[at - 1], units[at])) {
            findCells(units, from, at);
            from = at;
        }
    }
}

void CellStarts::set(int64_t at, bool begins)
{
    const uint64_t bit = uint64_t(1) << (at & 63);
    uint64_t &word = bits_[size_t(at >> 6)];
    word = begins ? word | bit : word & ~bit;
}

void CellStarts::findCells(QStringView units, int64_t from, int64_t to)
{
    set(from, true);
    if (to - from == 1)
        return;
    unsigned char attributes[256];
    const bool small = to - from < qsizetype(sizeof attributes);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, units.data() + from, to - from,
                               small ? attributes : nullptr, small ? sizeof attributes : 0);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < to - from; at = finder.toNextBoundary())
        set(from + at, true);
    // Qt's finder keeps the marks of some scripts only with letters of their
    // own script (and answers by what came before), pairs no regional
    // indicators after a pictograph and, after letters of some scripts,
    // parts the two units of a character. The rules of Unicode hold here: a
    // mark or joiner begins a cell only after a control (a unit of a pair
    // without its other half counts as one), regional indicators pair up from
    // the first of a row of them, and a cell never begins inside a character.
    char32_t before = 0;
    int64_t indicators = 0; // in the row so far
    for (int64_t at = from; at < to;) {
        const QChar unit = units[at];
        const bool pair = unit.isHighSurrogate() && at + 1 < to && units[at + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, units[at + 1]) : unit.unicode();
        if (pair)
            set(at + 1, false);
        if (at > from && extendsPrevious(c))
            set(at, isControl(before));
        indicators = isRegionalIndicator(c) ? indicators + 1 : 0;
        if (indicators > 1)
            set(at, indicators % 2 == 1);
        before = c;
        at += pair ? 2 : 1;
    }
}

CellStarts CellStarts::part(int64_t from, int64_t count) const
{
    CellStarts cells(count);
    if (bits_.empty())
        return cells;
    cells.bits_.assign(size_t((count + 63) / 64), 0);
    for (int64_t i = 0; i < count; ++i) {
        if (begins(from + i))
            cells.bits_[size_t(i >> 6)] |= uint64_t(1) << (i & 63);
    }
    return cells;
}

bool isWideCharacter(char32_t c)
{
    // The wide blocks of the basic plane, and the planes of emoji and of the
    // ideographs beyond it.
    static constexpr struct {
        char32_t first, last;
    } wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
        {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
        {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
        {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},   {0x26FA, 0x26FD},
        {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x2753, 0x2755},
        {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},
        {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
        {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F000, 0x1FAFF},
        {0x20000, 0x3FFFD},
    };
    for (const auto &range : wide) {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

int64_t columnsOfCell(QStringView row, int64_t at, int64_t end, int64_t column, int tabWidth)
{
    const QChar unit = row[at];
    if (unit == u'\t')
        return tabWidth - column % tabWidth;
    // Every character of two units takes two columns, so that a pair is never
    // drawn in one column; so does one drawn as an emoji.
    if (unit.isHighSurrogate() && at + 1 < row.size() && row[at + 1].isLowSurrogate())
        return 2;
    if (isWideCharacter(unit.unicode()))
        return 2;
    const QStringView rest = row.mid(at + 1, end - at - 1);
    return rest.contains(QChar(0xFE0F)) ? 2 : 1;
}

bool oneColumnEach(const unsigned char *bytes, int64_t from, int64_t to, bool &tabs)
{
    tabs = false;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    constexpr uint64_t kOnes = 0x0101010101010101u;
    for (int64_t at = from; at < to;) {
        // Eight bytes of ASCII at a time: only a tab among them counts.
        if (to - at >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            if ((word & kHigh) == 0) {
                const uint64_t tab = word ^ (kOnes * '\t');
                tabs = tabs || ((tab - kOnes) & ~tab & kHigh) != 0;
                at += 8;
                continue;
            }
        }
        const unsigned char c = bytes[at];
        if (c < 0x80) {
            tabs = tabs || c == '\t';
            ++at;
            continue;
        }
        // Below U+0300 (two bytes led by C2 .. CB) every character is one
        // column and a cell of its own; above, each is looked at.
        if (c < 0xCC) {
            at += 2;
            continue;
        }
        if (c >= 0xF0)
            return false;
        const char32_t code = c < 0xE0 ? char32_t(c & 0x1F) << 6 | (bytes[at + 1] & 0x3F)
                                       : char32_t(c & 0x0F) << 12 | char32_t(bytes[at + 1] & 0x3F) << 6
                                             | (bytes[at + 2] & 0x3F);
        if (!neverJoins(QChar(char16_t(code))) || isWideCharacter(code))
            return false;
        at += c < 0xE0 ? 2 : 3;
    }
    return true;
}

} // namespace corvane
