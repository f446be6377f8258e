#pragma once
// Where the UTF-16 units of UTF-8 text stand in its bytes. Text that is valid
// UTF-8 is counted fast, a machine word at a time. A long line of text that
// is not (UTF-8 after a mark, with bytes that start no valid sequence, each
// one unit as it decodes) is walked once and every few thousand units the
// byte offset is noted, so a column is found from the nearest note instead of
// from the line's start.
#include <cstdint>
#include <vector>

namespace corvane {

// A place in a line: bytes from its start and the units they decode to.
struct UnitSpot {
    int64_t bytes = 0;
    int64_t units = 0;
};

// Walks UTF-8 bytes (each invalid byte one unit) from `from` until `maxUnits`
// more units are passed or the bytes end; never stops inside a surrogate pair.
UnitSpot walkUtf8Units(const unsigned char *line, int64_t length, UnitSpot from, int64_t maxUnits);

// The units that valid UTF-8 bytes begin: one per byte but the continuation
// bytes, two for the lead of a four-byte character. Counting can start or end
// inside a character; a character counts where its lead byte is.
int64_t countValidUtf8Units(const unsigned char *bytes, int64_t size);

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
