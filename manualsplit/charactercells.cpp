#include "manualsplit/charactercells.h"

#include "textcore/utf8.h"

#include <cstring>

namespace corvane {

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

int64_t columnsOfUnit(QStringView row, int64_t at, int64_t column, int tabWidth)
{
    const QChar unit = row[at];
    if (unit == u'\t')
        return tabWidth - column % tabWidth;
    if (insideCell(row, at))
        return 0;
    // Every character of two units takes two columns, so that a pair is never
    // drawn in one column.
    if (unit.isHighSurrogate() && at + 1 < row.size() && row[at + 1].isLowSurrogate())
        return 2;
    return isWideCharacter(unit.unicode()) ? 2 : 1;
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
        // column and none combines; above, each is looked at.
        if (c < 0xCC) {
            at += 2;
            continue;
        }
        if (c >= 0xF0)
            return false;
        const char32_t code = c < 0xE0 ? char32_t(c & 0x1F) << 6 | (bytes[at + 1] & 0x3F)
                                       : char32_t(c & 0x0F) << 12 | char32_t(bytes[at + 1] & 0x3F) << 6
                                             | (bytes[at + 2] & 0x3F);
        if (QChar::isMark(code) || isWideCharacter(code) || QChar::isSurrogate(code))
            return false;
        at += c < 0xE0 ? 2 : 3;
    }
    return true;
}

} // namespace corvane
