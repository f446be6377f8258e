// A file read and scanned in two halves at once finds what one pass over it
// finds: the same line starts, breaks, code page and notes of its units,
// wherever the middle falls (inside a line, a break or a character), and
// also when the second half hands its rest over to the first thread.
#include "textcore/textinhalves.h"

#include <gtest/gtest.h>
#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

using corvane::HalvesOptions;
using corvane::HalvesShare;
using corvane::IndexedText;
using corvane::SecondThread;
using namespace std::chrono_literals;

corvane::ReadAtFunction readerOf(const QByteArray &file)
{
    return [&file](char *buffer, int64_t count, int64_t offset) -> int64_t {
        const int64_t got = std::max<int64_t>(0, std::min<int64_t>(count, file.size() - offset));
        std::memcpy(buffer, file.constData() + offset, size_t(got));
        return got;
    };
}

HalvesOptions always(SecondThread verdict)
{
    return {0, [verdict](const HalvesShare &) { return verdict; }};
}

IndexedText inHalves(const QByteArray &file, const HalvesOptions &options = always(SecondThread::Keep))
{
    return corvane::indexTextInHalves(readerOf(file), file.size(), options);
}

void expectSame(const IndexedText &a, const IndexedText &b)
{
    ASSERT_EQ(a.index.size(), b.index.size());
    for (int64_t line = 0; line < a.index.size(); ++line)
        ASSERT_EQ(a.index.at(line), b.index.at(line)) << "line " << line;
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.mark.encoding, b.mark.encoding);
    EXPECT_EQ(a.codePage, b.codePage);
    EXPECT_EQ(a.validUtf8, b.validUtf8);
    EXPECT_EQ(a.seen.kind(), b.seen.kind());
    EXPECT_EQ(a.seen.lineSeparator, b.seen.lineSeparator);
}

// Units of valid UTF-8 before a byte offset, a character counted where its
// lead byte is (two for a four-byte one).
int64_t unitsBefore(const QByteArray &file, int64_t from, int64_t offset)
{
    int64_t units = 0;
    for (int64_t i = from; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(file[qsizetype(i)]);
        units += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

void expectAsOnePass(const QByteArray &file, const IndexedText &halves)
{
    const IndexedText whole = corvane::indexBytes(file.constData(), file.size());
    expectSame(halves, whole);
    if (halves.validUtf8) {
        for (const corvane::UnitSpot &note : halves.unitNotes)
            ASSERT_EQ(note.units, unitsBefore(file, halves.mark.markLength, note.bytes)) << note.bytes;
    }
}

TEST(TextInHalves, FindsWhatOnePassFinds)
{
    const QByteArray line = "a line of words \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 and more\r\n";
    QByteArray lines;
    while (lines.size() < 300000)
        lines += line;
    const QByteArray half = lines.left(150000);
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"CR LF lines", lines},
        {"after a UTF-8 mark", "\xEF\xBB\xBF" + lines},
        {"LF only", QByteArray(lines).replace("\r\n", "\n")},
        {"lone CRs with a line feed in the middle", QByteArray(half).replace("\r\n", "\r") + "\n" + half},
        {"a CR before the middle's line feed", half + "\r\r\n" + half},
        {"U+2028 around the middle", QByteArray(half).replace("\r\n", "\xE2\x80\xA8") + "\n\xE2\x80\xA8" + half},
        {"an invalid byte in the second half", half + "\n" + half + "\xFF" + half},
        {"an invalid byte in the first half", half + "\xFF" + half + "\n" + half},
        {"Windows-1252 and U+2028 alone", half + "\x85\n" + QByteArray(half).replace("\r\n", "\xE2\x80\xA8")},
        {"only lone CRs", QByteArray(lines).replace("\n", "\r")},
        {"one line", QByteArray(lines).replace("\r\n", "  ")},
        {"one line of two-byte letters", QByteArray(150000, 'x').replace("x", "\xC3\xA9")},
        {"a line feed last", half + half + "\n"},
        {"UTF-16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"ab\r\ncd\n"), 14).repeated(20000)},
        {"a mark alone", "\xEF\xBB\xBF"},
        {"one letter", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectAsOnePass(c.file, inHalves(c.file));
    }
}

TEST(TextInHalves, FindsWhatOnePassFindsWhereverTheMiddleFalls)
{
    // Each sequence placed so that the file's middle falls on each of its
    // bytes in turn, and just before and after it.
    const QByteArray sequences[] = {
        "\r\n",
        "\xE2\x80\xA8\r\n",
        "\xE2\x80\xA8x",
        "\r\r",
        "\n\r",
        "\xF0\x9F\x98\x80",
        "\xC3\xA9\xC3\xA9",
        "\xE2\x80\xA8\xE2\x80\xA8",
        "\xE2\x80\xA8\x85", // U+2028, then a byte that makes the file Windows-1252
        "\x80\x80\x80",     // continuation bytes alone
    };
    const QByteArray filler = QByteArray("ab \xC3\xA9 cd\n").repeated(40);
    for (const QByteArray &sequence : sequences) {
        for (int shift = -1; shift <= sequence.size(); ++shift) {
            const QByteArray front = filler + QByteArray(20 - shift, 'x');
            const QByteArray back = QByteArray(20 - sequence.size() + shift, 'y') + filler;
            const QByteArray file = front + sequence + back;
            SCOPED_TRACE(testing::Message() << sequence.toHex().constData() << ", middle at its byte " << shift);
            ASSERT_EQ(file.size() / 2, front.size() + shift);
            expectAsOnePass(file, inHalves(file));
        }
    }
}

// The second half's reads: the first few go through, the next waits until
// the first thread has handed the rest over (seen at its next read), so that
// the second half stops after a known number of windows.
struct HeldSecondHalf {
    const QByteArray &file;
    int64_t middle = 0;
    int readsBeforeHold = 0;
    std::mutex mutex{};
    std::condition_variable released{};
    bool decided = false;
    bool handedOver = false;
    int reads = 0;

    int64_t read(char *buffer, int64_t count, int64_t offset)
    {
        std::unique_lock lock(mutex);
        if (offset < middle && decided) {
            handedOver = true;
            released.notify_all();
        } else if (offset >= middle && ++reads > readsBeforeHold) {
            // Not for ever, should the first thread read no more.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return handedOver; });
        }
        lock.unlock();
        return readerOf(file)(buffer, count, offset);
    }
    SecondThread handOver()
    {
        std::lock_guard lock(mutex);
        decided = true;
        return SecondThread::HandOver;
    }
};

TEST(TextInHalves, TheFirstThreadGoesOnWithWhatTheSecondLeft)
{
    QByteArray file;
    while (file.size() < (3 << 20))
        file += "line \xC3\xA9 " + QByteArray::number(file.size()) + (file.size() % 7 ? "\r\n" : "\n");
    // A middle where no line feed is near.
    file.insert(file.size() / 2 - 1000, QByteArray(300000, 'z'));
    for (const int readsBeforeHold : {0, 1, 3}) {
        SCOPED_TRACE(readsBeforeHold);
        HeldSecondHalf held{file};
        held.readsBeforeHold = readsBeforeHold;
        // Where the second half begins: the first place of the search.
        held.middle = file.size() / 2;
        const corvane::ReadAtFunction readAt = [&held](char *buffer, int64_t count, int64_t offset) {
            return held.read(buffer, count, offset);
        };
        const HalvesOptions options{0, [&held](const HalvesShare &) { return held.handOver(); }};
        const IndexedText halves = corvane::indexTextInHalves(readAt, file.size(), options);
        expectAsOnePass(file, halves);
        EXPECT_FALSE(halves.readByTwoThreads);
    }
    EXPECT_TRUE(inHalves(file).readByTwoThreads);
}

TEST(TextInHalves, AReadThatFailsInEitherHalfFailsTheReading)
{
    const QByteArray file = QByteArray("some words\r\n").repeated(200000);
    for (const bool inSecond : {false, true}) {
        SCOPED_TRACE(inSecond ? "in the second half" : "in the first half");
        const int64_t failAt = inSecond ? file.size() * 3 / 4 : file.size() / 4;
        const corvane::ReadAtFunction readAt = [&](char *buffer, int64_t count, int64_t offset) -> int64_t {
            if (offset <= failAt && failAt < offset + count)
                throw std::runtime_error("read failed");
            return readerOf(file)(buffer, count, offset);
        };
        EXPECT_THROW(corvane::indexTextInHalves(readAt, file.size(), always(SecondThread::Undecided)),
                     std::runtime_error);
    }
}

TEST(TextInHalves, TheSecondThreadStaysWhenBothHadMostOfTheTime)
{
    const struct {
        std::chrono::milliseconds wall, first, second;
        bool known;
        SecondThread verdict;
    } cases[] = {
        {10ms, 10ms, 10ms, true, SecondThread::Undecided}, // too soon to tell
        {63ms, 63ms, 63ms, true, SecondThread::Undecided},
        {64ms, 64ms, 64ms, true, SecondThread::Keep},      // two cores
        {100ms, 80ms, 70ms, true, SecondThread::Keep},     // one and a half
        {100ms, 80ms, 69ms, true, SecondThread::HandOver},
        {100ms, 50ms, 50ms, true, SecondThread::HandOver}, // one core shared
        {100ms, 100ms, 0ms, true, SecondThread::HandOver}, // the second never ran
        {100ms, 0ms, 0ms, false, SecondThread::Keep},      // the system does not tell
    };
    for (const auto &c : cases) {
        const HalvesShare share{c.wall, c.first, c.second, c.known};
        EXPECT_EQ(corvane::judgeSecondThread(share), c.verdict)
            << c.wall.count() << " ms: " << c.first.count() << " + " << c.second.count();
    }
}

} // namespace
