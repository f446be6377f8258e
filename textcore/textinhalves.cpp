#include "textcore/textinhalves.h"

#include "platform/threadtime.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

namespace corvane {

namespace {

using std::chrono::nanoseconds;

// A half of the file, [from, to), read window after window and scanned as
// text whose first line starts where the half does. It can stop between two
// windows and go on later, on another thread.
class HalfReader {
public:
    HalfReader(const ReadAtFunction &readAt, SaveEncoding encoding, int64_t from, int64_t to)
        : readAt_(readAt), scanner_(encoding, index), buffer_(size_t(kBuffer)), to_(to), offset_(from), next_(from)
    {
    }

    // Reads and scans to the half's end (true), or until `stopHere`, asked
    // after each window, says so (false).
    bool run(const std::function<bool()> &stopHere)
    {
        for (;;) {
            bool atEnd = false;
            while (held_ < kBuffer && !atEnd) {
                const int64_t got =
                    next_ < to_ ? readAt_(buffer_.data() + held_, std::min(kBuffer - held_, to_ - next_), next_) : 0;
                atEnd = got <= 0;
                held_ += std::max<int64_t>(got, 0);
                next_ += std::max<int64_t>(got, 0);
            }
            const int64_t done = scanner_.scan(buffer_.data(), offset_, held_, atEnd);
            if (atEnd)
                return true;
            // Keep what is not done (the start of a break) and read on after it.
            std::memmove(buffer_.data(), buffer_.data() + done, size_t(held_ - done));
            offset_ += done;
            held_ -= done;
            if (stopHere && stopHere())
                return false;
        }
    }

    // Once run to the end: the units counted, what was found, and where the
    // bytes read ended (the half's end unless the file ended first).
    int64_t units() const { return scanner_.unitsCounted(); }
    ScanFindings findings() { return findingsOf(scanner_); }
    int64_t end() const { return next_; }

    LineStartIndex index;

private:
    static constexpr int64_t kBuffer = int64_t(256) << 10;

    const ReadAtFunction &readAt_;
    LineBreakScanner scanner_;
    std::vector<char> buffer_;
    int64_t to_;
    int64_t held_ = 0;
    int64_t offset_; // of buffer_[0] in the file
    int64_t next_;   // the next byte to read
};

// Where the second half can begin, from `from` on: before a byte that goes on
// no UTF-8 sequence, after one that ends no U+2028 (A8) and is no CR. No
// sequence and no line break then reaches over it, and a line feed before it
// has ended its break. Nothing when no such place is near.
std::optional<int64_t> secondHalfStart(const ReadAtFunction &readAt, int64_t from, int64_t size)
{
    std::vector<char> buffer(size_t(64) << 10);
    const int64_t got = readAt(buffer.data(), std::min<int64_t>(int64_t(buffer.size()), size - (from - 1)), from - 1);
    const auto *bytes = reinterpret_cast<const unsigned char *>(buffer.data());
    for (int64_t i = 1; i < got; ++i) {
        if (!isUtf8Continuation(bytes[i]) && bytes[i - 1] != '\r' && bytes[i - 1] != 0xA8)
            return from - 1 + i;
    }
    return std::nullopt;
}

nanoseconds cpuTimeOr(nanoseconds otherwise)
{
    return threadCpuTime().value_or(otherwise);
}

// Joins what the second half found to what the first found.
void joinSecondHalf(IndexedText &result, ScanFindings &found, HalfReader &first, HalfReader &second)
{
    result.size = second.end();
    // The second half's first line start is where it began: the first
    // half's last line start when a line feed came before, else a place
    // inside the first half's last line.
    const int64_t linesBefore = result.index.size() - 1;
    ScanFindings more = second.findings();
    found.seen.lf |= more.seen.lf;
    found.seen.cr |= more.seen.cr;
    found.seen.lineSeparator |= more.seen.lineSeparator;
    found.validUtf8 = found.validUtf8 && more.validUtf8;
    for (const UnitSpot &note : more.unitNotes)
        found.unitNotes.push_back({note.bytes, note.units + first.units()});
    for (const int64_t line : more.linesAfterSeparatorOnly)
        found.linesAfterSeparatorOnly.push_back(line + linesBefore);
    result.index.appendIndex(std::move(second.index), 1);
}

} // namespace

SecondThread judgeSecondThread(const HalvesShare &share)
{
    if (!share.known)
        return SecondThread::Keep;
    if (share.wall < std::chrono::milliseconds(64))
        return SecondThread::Undecided;
    return (share.first + share.second) * 2 >= share.wall * 3 ? SecondThread::Keep : SecondThread::HandOver;
}

IndexedText indexTextInHalves(const ReadAtFunction &readAt, int64_t size, const HalvesOptions &options)
{
    char start[4] = {};
    const int64_t startBytes = std::max<int64_t>(readAt(start, std::min<int64_t>(size, 4), 0), 0);
    const EncodingMark mark = detectEncoding(start, startBytes);
    const bool utf16 = mark.encoding == SaveEncoding::Utf16LE || mark.encoding == SaveEncoding::Utf16BE;
    const int64_t searchFrom = std::max<int64_t>(size / 2, mark.markLength + 1);
    const std::optional<int64_t> middle = size < options.from || utf16 || searchFrom >= size
                                              ? std::nullopt
                                              : secondHalfStart(readAt, searchFrom, size);
    if (!middle) {
        int64_t position = 0;
        return indexText([&readAt, &position](char *buffer, int64_t count) {
            const int64_t got = readAt(buffer, count, position);
            position += std::max<int64_t>(got, 0);
            return got;
        });
    }

    HalfReader first(readAt, mark.encoding, mark.markLength, *middle);
    HalfReader second(readAt, mark.encoding, *middle, size);
    std::atomic<bool> handOver{false};
    std::atomic<int64_t> secondCpu{0}; // nanoseconds
    bool secondEnded = false;
    std::exception_ptr secondFailed;

    const auto began = std::chrono::steady_clock::now();
    const std::optional<nanoseconds> firstCpuAtStart = threadCpuTime();
    std::thread other([&] {
        const std::optional<nanoseconds> cpuAtStart = threadCpuTime();
        try {
            secondEnded = second.run([&] {
                if (cpuAtStart)
                    secondCpu.store((cpuTimeOr(*cpuAtStart) - *cpuAtStart).count(), std::memory_order_relaxed);
                return handOver.load(std::memory_order_relaxed);
            });
        } catch (...) {
            secondFailed = std::current_exception();
        }
    });
    SecondThread verdict = SecondThread::Undecided;
    const auto judgeBetweenWindows = [&] {
        if (verdict != SecondThread::Undecided)
            return false;
        HalvesShare share;
        share.wall = std::chrono::steady_clock::now() - began;
        share.known = firstCpuAtStart.has_value();
        share.first = share.known ? cpuTimeOr(*firstCpuAtStart) - *firstCpuAtStart : nanoseconds{0};
        share.second = nanoseconds{secondCpu.load(std::memory_order_relaxed)};
        verdict = options.judge(share);
        if (verdict == SecondThread::HandOver)
            handOver.store(true, std::memory_order_relaxed);
        return false; // the first half always goes on
    };
    try {
        first.run(judgeBetweenWindows);
    } catch (...) {
        handOver.store(true, std::memory_order_relaxed);
        other.join();
        throw;
    }
    other.join();
    if (secondFailed)
        std::rethrow_exception(secondFailed);
    // Stopped: the rest of the second half on this thread.
    if (!secondEnded)
        second.run(nullptr);

    IndexedText result;
    result.mark = mark;
    result.index = std::move(first.index);
    ScanFindings found = first.findings();
    result.size = first.end();
    // A file shortened while read ends where the first half's bytes did.
    if (first.end() == *middle) {
        joinSecondHalf(result, found, first, second);
        result.readByTwoThreads = secondEnded;
    }
    settleCodePage(result, std::move(found));
    return result;
}

} // namespace corvane
