#include "textcore/linebreakscanner.h"

#include "textcore/breakmasks.h"
#include "textcore/maskbits.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace corvane {

namespace {

// Bytes of UTF-8 text between two notes of its units.
constexpr int64_t kUnitNoteBytes = int64_t(16) << 10;

// The longest break: U+2028 (three bytes or one unit), CR, LF.
constexpr int64_t kLongestUtf8Break = 5;
constexpr int64_t kLongestUtf16Break = 6;

} // namespace

int64_t LineBreakScanner::scan(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    if (!firstLineStarted_ && size > 0) {
        firstLineStarted_ = true;
        index_.append(offset);
    }
    if (encoding_ == SaveEncoding::Utf16LE || encoding_ == SaveEncoding::Utf16BE)
        return scanUtf16(window, offset, size, atEnd);
    if (unitsUpTo_ < 0)
        unitsUpTo_ = checkedUpTo_ = offset; // the text starts after the mark
    const int64_t done = scanUtf8(window, offset, size, atEnd);
    // Once a byte is found invalid, the text is no UTF-8 and its units are
    // not counted any more.
    if (checkUtf8_ && utf8_.stillValid()) {
        checkUtf8UpTo(window, offset, offset + size);
        // The bytes after the last whole block; the next window begins
        // where this one is done.
        const auto *from = reinterpret_cast<const unsigned char *>(window) + (unitsUpTo_ - offset);
        units_ += countValidUtf8Units(from, offset + done - unitsUpTo_);
        unitsUpTo_ = offset + done;
    }
    return done;
}

void LineBreakScanner::checkUtf8UpTo(const char *window, int64_t offset, int64_t upTo)
{
    // Windows follow on and overlap by the few bytes a window leaves undone,
    // so every byte is fed once, in order.
    if (upTo > checkedUpTo_ && utf8_.stillValid())
        utf8_.feed(window + (checkedUpTo_ - offset), upTo - checkedUpTo_);
    checkedUpTo_ = std::max(checkedUpTo_, upTo);
}

int64_t LineBreakScanner::scanUtf8(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    const auto *base = reinterpret_cast<const unsigned char *>(window);
    const unsigned char *end = base + size;
    const unsigned char *resume = base; // bytes before it are done

    auto lineStartsAt = [&](const unsigned char *at) { index_.append(offset + (at - base)); };
    // Handles a byte that may begin a break; false when the scan must stop
    // there because its break may go on past the window.
    auto handle = [&](const unsigned char *c) {
        if (!atEnd && end - c < kLongestUtf8Break)
            return false;
        const unsigned char *q = c;
        if (*q == 0xE2) {
            if (end - q < 3 || q[1] != 0x80 || q[2] != 0xA8)
                return true; // some other character
            seen_.lineSeparator = true;
            q += 3;
        }
        if (q < end && *q == 0x0D) {
            seen_.cr = true;
            ++q;
        }
        if (q < end && *q == 0x0A) {
            seen_.lf = true;
            ++q;
        }
        if (q - c == 3 && *c == 0xE2 && encoding_ == SaveEncoding::Ansi)
            linesAfterSeparatorOnly_.push_back(index_.size());
        lineStartsAt(q);
        resume = q;
        return true;
    };

    // Blocks of 64 bytes with room behind them for any break that starts in
    // them. Without U+2028 a line starts after every LF and after every CR
    // that no LF follows; that is found for the whole block at once.
    constexpr int64_t kBlock = 64;
    constexpr int64_t kBatch = 64; // blocks whose masks are made at once
    BreakMasks masks[kBatch];
    const BreakMasksFunction masksOf = breakMasksFunction();
    const unsigned char *p = base;
    uint64_t anyLf = 0;
    uint64_t anyCr = 0;
    while (end - p >= kBlock + kLongestUtf8Break) {
        const int64_t blocks = std::min(kBatch, (end - p - kLongestUtf8Break) / kBlock);
        masksOf(p, blocks, masks);
        if (resume <= p && scanBatchWithoutSeparators(masks, blocks, p, offset + (p - base), anyLf, anyCr)) {
            p += blocks * kBlock;
            resume = p;
            continue;
        }
        for (int64_t b = 0; b < blocks; ++b) {
            const BreakMasks &m = masks[b];
            if (checkUtf8_ && utf8_.stillValid()) {
                // ASCII is valid UTF-8 on its own, and so is a block of ASCII and
                // two-byte characters whose every lead byte is followed by one
                // continuation byte and every continuation byte follows a lead
                // (a lead ending the block before counts, and one ending this
                // block is left to the next). Other blocks go to the validator.
                const int64_t blockStart = offset + (p - base);
                const uint64_t leadBefore = checkedUpTo_ == blockStart - 1 ? 1 : 0;
                const bool plain = m.high == 0 && leadBefore == 0;
                const bool twoByte = (m.high & ~(m.lead2 | m.continuation)) == 0
                    && m.continuation == ((m.lead2 << 1) | leadBefore);
                if (!utf8_.pending() && (plain || twoByte))
                    checkedUpTo_ = std::max(checkedUpTo_, blockStart + kBlock - int64_t(m.lead2 >> 63));
                else
                    checkUtf8UpTo(window, offset, blockStart + kBlock);
                if (unitNotes_.empty() || blockStart - unitNotes_.back().bytes >= kUnitNoteBytes)
                    unitNotes_.push_back({blockStart, units_});
                units_ += m.units;
                unitsUpTo_ = blockStart + kBlock;
            }
            const uint64_t done = resume > p ? (uint64_t(1) << (resume - p)) - 1 : 0; // a break from the last block
            const uint64_t lf = m.lf & ~done;
            const uint64_t cr = m.cr & ~done;
            if ((m.e2 & ~done) == 0) {
                const uint64_t nextIsLf = b + 1 < blocks ? masks[b + 1].lf & 1 : uint64_t(p[kBlock] == 0x0A);
                const uint64_t lfAfter = (m.lf >> 1) | (nextIsLf << 63);
                anyLf |= lf;
                anyCr |= cr;
                index_.appendEachBit(offset + (p - base) + 1, lf | (cr & ~lfAfter));
                resume = std::max(resume, p + kBlock);
            } else {
                uint64_t candidates = lf | cr | (m.e2 & ~done);
                while (candidates != 0) {
                    const unsigned char *c = p + lowestBitOf(candidates);
                    candidates &= candidates - 1;
                    if (c >= resume)
                        handle(c);
                }
                resume = std::max(resume, p + kBlock);
            }
            p += kBlock;
        }
    }
    seen_.lf |= anyLf != 0;
    seen_.cr |= anyCr != 0;
    for (p = resume; p < end; p = std::max(p + 1, resume)) {
        if (*p != 0x0A && *p != 0x0D && *p != 0xE2)
            continue;
        if (!handle(p))
            return p - base;
    }
    return std::max(p, resume) - base;
}

bool LineBreakScanner::scanBatchWithoutSeparators(const BreakMasks *masks, int64_t blocks, const unsigned char *p,
                                                  int64_t batchStart, uint64_t &anyLf, uint64_t &anyCr)
{
    constexpr int64_t kBlock = 64;
    // While the text is still valid UTF-8, every block must be of the kind
    // the general way checks quickly: ASCII and two-byte characters, every
    // lead followed by one continuation byte (a lead that ends a block by
    // the next block's first byte).
    const bool counting = checkUtf8_ && utf8_.stillValid();
    if (counting && (utf8_.pending() || (checkedUpTo_ != batchStart && checkedUpTo_ != batchStart - 1)))
        return false;
    uint64_t lead = counting && checkedUpTo_ == batchStart - 1 ? 1 : 0;
    const int64_t nextNote = unitNotes_.empty() ? batchStart : unitNotes_.back().bytes + kUnitNoteBytes;
    const int64_t noteBlock = std::max<int64_t>(0, (nextNote - batchStart + kBlock - 1) / kBlock);
    int64_t unitsAtNote = 0;
    // Without U+2028 a line starts after every LF and after every CR that
    // no LF follows.
    uint64_t starts[64];
    uint64_t anyStart = 0, lf = 0, cr = 0, e2 = 0, unchecked = 0;
    const auto startsOf = [&](int64_t b, const BreakMasks &m) {
        const uint64_t nextIsLf = b + 1 < blocks ? masks[b + 1].lf & 1 : uint64_t(p[blocks * kBlock] == 0x0A);
        starts[b] = m.lf | (m.cr & ~((m.lf >> 1) | (nextIsLf << 63)));
        anyStart |= starts[b];
        lf |= m.lf;
        cr |= m.cr;
    };
    uint64_t high = 0;
    for (int64_t b = 0; b < blocks; ++b)
        high |= masks[b].high;
    int64_t units = 0;
    if (high == 0) {
        // ASCII only: one unit a byte, valid, unless a lead before waits for
        // a continuation byte.
        if (lead != 0)
            return false;
        for (int64_t b = 0; b < blocks; ++b)
            startsOf(b, masks[b]);
        unitsAtNote = noteBlock * kBlock;
        units = blocks * kBlock;
    } else {
        // In one pass: whether the batch qualifies, and what it holds.
        for (int64_t b = 0; b < blocks; ++b) {
            const BreakMasks &m = masks[b];
            startsOf(b, m);
            e2 |= m.e2;
            unchecked |= (m.high & ~(m.lead2 | m.continuation)) | (m.continuation ^ ((m.lead2 << 1) | lead));
            lead = m.lead2 >> 63;
            unitsAtNote = b == noteBlock ? units : unitsAtNote;
            units += m.units;
        }
        if (e2 != 0 || (counting && unchecked != 0))
            return false;
    }
    if (anyStart != 0)
        index_.appendEachBitOfBlocks(batchStart + 1, starts, blocks);
    anyLf |= lf;
    anyCr |= cr;
    if (!counting)
        return true;
    if (noteBlock < blocks)
        unitNotes_.push_back({batchStart + noteBlock * kBlock, units_ + unitsAtNote});
    units_ += units;
    unitsUpTo_ = batchStart + blocks * kBlock;
    checkedUpTo_ = unitsUpTo_ - int64_t(lead); // a lead ending the batch is checked with the next
    return true;
}

int64_t LineBreakScanner::scanUtf16(const char *window, int64_t offset, int64_t size, bool atEnd)
{
    const bool little = encoding_ == SaveEncoding::Utf16LE;
    auto unitAt = [&](int64_t at) -> char16_t {
        return little ? qFromLittleEndian<char16_t>(window + at) : qFromBigEndian<char16_t>(window + at);
    };
    int64_t p = 0;
    while (size - p >= 2) {
        const char16_t u = unitAt(p);
        if (u != 0x0A && u != 0x0D && u != kLineSeparator) {
            p += 2;
            continue;
        }
        if (!atEnd && size - p < kLongestUtf16Break)
            break;
        int64_t q = p;
        if (unitAt(q) == kLineSeparator) {
            seen_.lineSeparator = true;
            q += 2;
        }
        if (size - q >= 2 && unitAt(q) == 0x0D) {
            seen_.cr = true;
            q += 2;
        }
        if (size - q >= 2 && unitAt(q) == 0x0A) {
            seen_.lf = true;
            q += 2;
        }
        p = q;
        index_.append(offset + p);
    }
    return p;
}

ScanFindings findingsOf(LineBreakScanner &scanner)
{
    return {scanner.seen(), scanner.validUtf8(), scanner.takeUnitNotes(), scanner.linesAfterSeparatorOnly()};
}

void settleCodePage(IndexedText &result, ScanFindings found)
{
    result.seen = found.seen;
    result.validUtf8 = found.validUtf8;
    if (result.validUtf8) {
        result.unitNotes = std::move(found.unitNotes);
        if (result.unitNotes.empty())
            result.unitNotes.push_back({result.mark.markLength, 0});
    }
    if (result.mark.encoding != SaveEncoding::Ansi || result.validUtf8)
        return;
    result.codePage = AnsiCodePage::Windows1252;
    result.seen.lineSeparator = false;
    const std::vector<int64_t> &joined = found.linesAfterSeparatorOnly;
    if (joined.empty())
        return;
    LineStartIndex kept;
    auto next = joined.begin();
    for (int64_t line = 0; line < result.index.size(); ++line) {
        if (next != joined.end() && *next == line) {
            ++next;
            continue;
        }
        kept.append(result.index.at(line));
    }
    result.index = std::move(kept);
}

IndexedText indexText(const ReadFunction &read, int64_t bufferSize)
{
    IndexedText result;
    std::vector<char> buffer(size_t(std::max<int64_t>(bufferSize, 16)));
    // The first bytes decide the encoding; a mark is not text.
    int64_t held = 0;
    bool atEnd = false;
    auto fill = [&] {
        const int64_t before = held;
        while (!atEnd && held < int64_t(buffer.size())) {
            const int64_t got = read(buffer.data() + held, int64_t(buffer.size()) - held);
            if (got <= 0)
                atEnd = true;
            held += std::max<int64_t>(got, 0);
        }
        result.size += held - before;
    };
    fill();
    result.mark = detectEncoding(buffer.data(), held);
    LineBreakScanner scanner(result.mark.encoding, result.index);
    int64_t windowStart = result.mark.markLength; // in the buffer
    int64_t offset = windowStart;                 // of the window in the file
    for (;;) {
        const int64_t done = scanner.scan(buffer.data() + windowStart, offset, held - windowStart, atEnd);
        if (atEnd)
            break;
        // Keep what is not done (the start of a break) and read on after it.
        const int64_t rest = held - windowStart - done;
        std::memmove(buffer.data(), buffer.data() + windowStart + done, size_t(rest));
        offset += done;
        windowStart = 0;
        held = rest;
        fill();
    }
    settleCodePage(result, findingsOf(scanner));
    return result;
}

IndexedText indexBytes(const char *data, int64_t size)
{
    constexpr int64_t kWindow = int64_t(256) << 10;
    IndexedText result;
    result.mark = detectEncoding(data, size);
    result.size = size;
    LineBreakScanner scanner(result.mark.encoding, result.index);
    int64_t at = result.mark.markLength;
    for (;;) {
        const int64_t windowEnd = std::min(size, at + kWindow);
        const bool atEnd = windowEnd == size;
        at += scanner.scan(data + at, at, windowEnd - at, atEnd);
        if (atEnd)
            break;
    }
    settleCodePage(result, findingsOf(scanner));
    return result;
}

} // namespace corvane
