#pragma once
// Finds the line breaks of a file's text in one pass and records where each
// line starts. Breaks follow the reading rule: an optional U+2028, an optional
// CR, an optional LF. The text comes in windows, so a file is read through a
// buffer that stays in the processor's caches.
//
// A file without a mark is read as UTF-8 only when all its bytes are valid
// UTF-8, which the same pass checks; otherwise it is read in Windows-1252,
// where the bytes of U+2028 are three characters and break no line, so the
// lines that began after such a break alone are joined again at the end.
#include "textcore/ansicodepage.h"
#include "textcore/breakmasks.h"
#include "textcore/linestartindex.h"
#include "textcore/textencoding.h"
#include "textcore/textfile.h"
#include "textcore/utf8.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace corvane {

class LineBreakScanner {
public:
    LineBreakScanner(SaveEncoding encoding, LineStartIndex &index)
        : encoding_(encoding), index_(index),
          checkUtf8_(encoding == SaveEncoding::Ansi || encoding == SaveEncoding::Utf8)
    {
    }

    // Scans a window of the text that holds its bytes from file offset
    // `offset` on; `atEnd` tells that the text ends with the window. Returns
    // how many bytes were done: the rest, a break that may go on past the
    // window (a few bytes at most), must begin the next window.
    int64_t scan(const char *window, int64_t offset, int64_t size, bool atEnd);

    const BreaksSeen &seen() const { return seen_; }
    // Text without a mark or after a UTF-8 mark: whether all of it scanned
    // so far, the last window with `atEnd` included, is valid UTF-8.
    bool validUtf8() const { return checkUtf8_ && utf8_.finish(); }
    // In UTF-8 text: the units before a byte offset every 16 KiB or so (a
    // character counted where its lead byte is), the first at the text's
    // start. Exact when the text is valid UTF-8.
    const std::vector<UnitSpot> &unitNotes() const { return unitNotes_; }
    std::vector<UnitSpot> takeUnitNotes() { return std::move(unitNotes_); }
    // In valid UTF-8 text: the units of all the text scanned so far.
    int64_t unitsCounted() const { return units_; }
    // The lines (from 0) that start right after a U+2028 that no CR or LF
    // followed; noted only in text without a mark.
    const std::vector<int64_t> &linesAfterSeparatorOnly() const { return linesAfterSeparatorOnly_; }

private:
    int64_t scanUtf8(const char *window, int64_t offset, int64_t size, bool atEnd);
    int64_t scanUtf16(const char *window, int64_t offset, int64_t size, bool atEnd);
    // A batch of 64-byte blocks (their masks, the bytes from p, at file
    // offset batchStart) that holds no lead byte of U+2028 and that no break
    // from before reaches into, and while the text is valid UTF-8 only ASCII
    // and two-byte characters: its line starts, and the units and checks it
    // adds, found for the whole batch at once. False, and nothing done, for
    // any other batch, which goes the general way.
    bool scanBatchWithoutSeparators(const BreakMasks *masks, int64_t blocks, const unsigned char *p,
                                    int64_t batchStart, uint64_t &anyLf, uint64_t &anyCr);
    // Checks the bytes of the window before file offset `upTo` that are not
    // checked yet.
    void checkUtf8UpTo(const char *window, int64_t offset, int64_t upTo);

    SaveEncoding encoding_;
    LineStartIndex &index_;
    bool firstLineStarted_ = false;
    BreaksSeen seen_;
    std::vector<int64_t> linesAfterSeparatorOnly_;
    bool checkUtf8_;
    Utf8Validator utf8_;
    int64_t checkedUpTo_ = 0; // file offset
    // Units counted in UTF-8 text, and up to which file offset.
    int64_t units_ = 0;
    int64_t unitsUpTo_ = -1;
    std::vector<UnitSpot> unitNotes_;
};

// The lines of a whole file, found by reading it once in pieces.
struct IndexedText {
    EncodingMark mark;
    AnsiCodePage codePage = AnsiCodePage::Utf8; // of a file without a mark
    // UTF-8 text (without a mark or after a UTF-8 mark) that is valid, and
    // then the notes of its units (LineBreakScanner::unitNotes).
    bool validUtf8 = false;
    std::vector<UnitSpot> unitNotes;
    LineStartIndex index;
    BreaksSeen seen;
    int64_t size = 0; // bytes read
    bool readByTwoThreads = false; // in two halves at once, to the end (textinhalves.h)
};

// What a scan found besides the lines, taken from the scanner at its end.
struct ScanFindings {
    BreaksSeen seen;
    bool validUtf8 = false;
    std::vector<UnitSpot> unitNotes;
    std::vector<int64_t> linesAfterSeparatorOnly;
};
ScanFindings findingsOf(LineBreakScanner &scanner);
// Settles what a scan of a whole text found once all its bytes are checked:
// a file without a mark that is no valid UTF-8 is Windows-1252, where no
// line starts after a U+2028 alone.
void settleCodePage(IndexedText &result, ScanFindings found);

// Reads the file through `read` (bytes into the buffer, at most the count
// asked for, 0 at the end) into one buffer of `bufferSize` bytes at a time
// and indexes where its lines start.
using ReadFunction = std::function<int64_t(char *buffer, int64_t count)>;
IndexedText indexText(const ReadFunction &read, int64_t bufferSize = int64_t(256) << 10);

// The same on bytes already in memory, read in place.
IndexedText indexBytes(const char *data, int64_t size);

} // namespace corvane
