#pragma once
// Finds the line breaks of a file's bytes in one pass and records where each
// line's text starts. Breaks follow the reading rule: an optional U+2028, an
// optional CR, an optional LF. The bytes may arrive in pieces: scan() stops
// before a break that could go on past the bytes at hand and resumes there.
#include "text/linestartindex.h"
#include "text/textencoding.h"
#include "text/textfile.h"

#include <cstdint>

namespace corvane {

class LineBreakScanner {
public:
    // `textStart` is where the text begins (after the mark); the scanner
    // records it as the start of the first line unless the text is empty.
    LineBreakScanner(SaveEncoding encoding, int64_t textStart, LineStartIndex &index);

    // Scans data[position() .. available); `atEnd` tells that no more bytes
    // follow. Returns the position reached.
    int64_t scan(const char *data, int64_t available, bool atEnd);

    int64_t position() const { return position_; }
    const BreaksSeen &seen() const { return seen_; }

private:
    int64_t scanUtf8(const char *data, int64_t available, bool atEnd);
    int64_t scanUtf16(const char *data, int64_t available, bool atEnd);
    void startLine(int64_t offset);

    SaveEncoding encoding_;
    LineStartIndex &index_;
    int64_t position_;
    bool firstLineStarted_ = false;
    BreaksSeen seen_;
};

} // namespace corvane
