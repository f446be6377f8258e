#pragma once
// Finds the line breaks of a file's text in one pass and records where each
// line starts. Breaks follow the reading rule: an optional U+2028, an optional
// CR, an optional LF. The text comes in windows, so a file is read through a
// buffer that stays in the processor's caches.
#include "text/linestartindex.h"
#include "text/textencoding.h"
#include "text/textfile.h"

#include <cstdint>
#include <functional>

namespace corvane {

class LineBreakScanner {
public:
    LineBreakScanner(SaveEncoding encoding, LineStartIndex &index) : encoding_(encoding), index_(index) {}

    // Scans a window of the text that holds its bytes from file offset
    // `offset` on; `atEnd` tells that the text ends with the window. Returns
    // how many bytes were done: the rest, a break that may go on past the
    // window (a few bytes at most), must begin the next window.
    int64_t scan(const char *window, int64_t offset, int64_t size, bool atEnd);

    const BreaksSeen &seen() const { return seen_; }

private:
    int64_t scanUtf8(const char *window, int64_t offset, int64_t size, bool atEnd);
    int64_t scanUtf16(const char *window, int64_t offset, int64_t size, bool atEnd);

    SaveEncoding encoding_;
    LineStartIndex &index_;
    bool firstLineStarted_ = false;
    BreaksSeen seen_;
};

// The lines of a whole file, found by reading it once in pieces.
struct IndexedText {
    EncodingMark mark;
    LineStartIndex index;
    BreaksSeen seen;
    int64_t size = 0; // bytes read
};

// Reads the file through `read` (bytes into the buffer, at most the count
// asked for, 0 at the end) into one buffer of `bufferSize` bytes at a time
// and indexes where its lines start.
using ReadFunction = std::function<int64_t(char *buffer, int64_t count)>;
IndexedText indexText(const ReadFunction &read, int64_t bufferSize = int64_t(256) << 10);

} // namespace corvane
