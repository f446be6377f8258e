#pragma once
// Where the UTF-16 units of a long line stand in its bytes, for UTF-8 text
// that is not valid (UTF-8 after a mark, with bytes that start no valid
// sequence, each one unit as it decodes; valid UTF-8 is counted fast
// instead, textcore/utf8.h): the line is walked once and every few thousand
// units the byte offset is noted, so a column is found from the nearest note
// instead of from the line's start.
#include "textcore/utf8.h"

#include <cstdint>
#include <vector>

namespace corvane {

class UnitCheckpoints {
public:
    static constexpr int64_t kStep = 4096; // units between two notes

    // Walks the `length` bytes of a line.
    explicit UnitCheckpoints(const unsigned char *line, int64_t length);

    // The line's length in units.
    int64_t units() const { return units_; }
    // The place of a column given in units from the line's start (at most the
    // line's length; a column inside a surrogate pair gives the pair's start).
    UnitSpot spotOfUnits(const unsigned char *line, int64_t length, int64_t units) const;

private:
    std::vector<UnitSpot> notes_; // the first at 0, then one past every kStep units
    int64_t units_ = 0;
};

} // namespace corvane
