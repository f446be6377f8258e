/*
 * Measures a line in one pass of kStep units at a time, keeping the spot where each step ended, so
 * that a lookup walks only from the last spot before its column.
 */
#include "manualsplit/unitcheckpoints.h"

#include <algorithm>

namespace corvane {

UnitCheckpoints::UnitCheckpoints(const unsigned char *line, int64_t length)
{
    UnitSpot spot;
    notes_.push_back(spot);
    while (spot.bytes < length) {
        spot = walkUtf8Units(line, length, spot, kStep);
        if (spot.bytes < length)
            notes_.push_back(spot);
    }
    units_ = spot.units;
}

UnitSpot UnitCheckpoints::spotOfUnits(const unsigned char *line, int64_t length, int64_t units) const
{
    // The last note at or before the column.
    const auto after = std::upper_bound(notes_.begin(), notes_.end(), units,
                                        [](int64_t u, const UnitSpot &note) { return u < note.units; });
    // The first note is at unit 0, so an earlier one exists for any column from 0 on. With notes
    // at 0 and 4096, column 5000 walks 904 units.
    const UnitSpot &note = *(after - 1);
    return walkUtf8Units(line, length, note, units - note.units);
}

} // namespace corvane
