// The reading pass on texts long enough for whole batches of its 64-byte
// blocks, made of stretches of every kind it tells apart (ASCII lines, one
// long line, two-byte letters, characters of three and four bytes, U+2028,
// bytes that are no UTF-8), each starting anywhere in a block: it finds the
// lines of the reading rule, whatever the size of its windows, and tells
// validity and the units before its notes exactly.
#include "textcore/linebreakscanner.h"
#include "textcore/textfile.h"
#include "textcore/utf8.h"

#include <gtest/gtest.h>
#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using corvane::IndexedText;

QByteArray stretchOf(int kind, int size, std::mt19937 &random)
{
    static const QByteArray words[] = {"alpha", "be", "gamma", "d", "epsilon"};
    static const QByteArray kinds[][4] = {
        {"\r\n", " ", " ", " "},                             // ASCII lines, CR LF
        {"\n", " ", "\r", " "},                              // lone LF and CR
        {" ", " ", "\t", " "},                               // one long ASCII line
        {"caf\xC3\xA9 ", "\xC3\xB1", "\r\n", " "},           // two-byte letters
        {"\xE2\x82\xAC", " ", "\xF0\x9F\x98\x80", "\n"},     // three and four bytes
        {"\xE2\x80\xA8", " ", "\xE2\x80\xA8\r\n", "\r\n"},   // U+2028
    };
    QByteArray stretch;
    while (stretch.size() < size) {
        stretch += words[random() % std::size(words)];
        stretch += kinds[kind][random() % 4];
    }
    return stretch;
}

QByteArray randomText(std::mt19937 &random, int round)
{
    QByteArray text = round % 2 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const int stretches = 2 + int(random() % 6);
    for (int s = 0; s < stretches; ++s)
        text += stretchOf(int(random() % 6), 1 + int(random() % 9000), random);
    // In most, bytes that make the text no UTF-8 (read as Windows-1252, or
    // after the mark each as a character of its own) somewhere in its first
    // half: a lead without its continuation, a continuation without its
    // lead, a byte that is never UTF-8.
    static const QByteArray spoilers[] = {"\xC3", "\xA9", "\xC3\xC3", "\xFF", "\xE2\x80"};
    if (round % 3 != 0)
        text.insert(qsizetype(random() % (text.size() / 2 + 1)), spoilers[random() % std::size(spoilers)]);
    return text;
}

IndexedText throughWindows(const QByteArray &text, int64_t window)
{
    int64_t at = 0;
    return corvane::indexText(
        [&](char *buffer, int64_t count) {
            const int64_t n = std::min<int64_t>(count, text.size() - at);
            std::memcpy(buffer, text.constData() + at, size_t(n));
            at += n;
            return n;
        },
        window);
}

bool isBreak(const QString &units)
{
    return units == u"\r\n" || units == u"\r" || units == u"\n" || units == u"\u2028" || units == u"\u2028\r"
           || units == u"\u2028\n" || units == u"\u2028\r\n";
}

void expectReadingRule(const QByteArray &text, const IndexedText &found)
{
    const corvane::TextLines expected = corvane::readTextLines(text);
    ASSERT_EQ(found.index.size(), expected.lines.size());
    EXPECT_EQ(found.codePage, expected.codePage);
    EXPECT_EQ(found.seen.kind(), expected.lineBreak);
    for (int64_t l = 0; l < found.index.size(); ++l) {
        const int64_t from = found.index.at(l);
        const int64_t to = l + 1 < found.index.size() ? found.index.at(l + 1) : text.size();
        const QString units =
            corvane::decodeText(text.constData() + from, to - from, found.mark.encoding, found.codePage);
        const QString &line = expected.lines.at(l);
        ASSERT_TRUE(units.startsWith(line)) << "line " << l;
        if (l + 1 < found.index.size()) {
            ASSERT_TRUE(isBreak(units.mid(line.size()))) << "line " << l;
        }
    }
    const int mark = found.mark.markLength;
    ASSERT_EQ(found.validUtf8, corvane::isValidUtf8(text.constData() + mark, text.size() - mark));
    // A character counts where its lead byte is.
    for (const corvane::UnitSpot &note : found.unitNotes) {
        int64_t units = 0;
        for (int64_t at = mark; at < note.bytes; ++at)
            units += corvane::validUtf8UnitsBegunBy(uchar(text.at(qsizetype(at))));
        ASSERT_EQ(note.units, units) << note.bytes;
    }
}

TEST(LineBreakScanner, FindsTheLinesOfTheReadingRuleInLongTextsOfEveryKind)
{
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const QByteArray text = randomText(random, round);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << text.size() << " bytes");
        expectReadingRule(text, corvane::indexBytes(text.constData(), text.size()));
        expectReadingRule(text, throughWindows(text, 4096 + 69 + round % 130));
    }
}

} // namespace

TEST(LineBreakScanner, ASequenceCutOffAtTheEndOfABatchMakesTheTextNoUtf8)
{
    // Batches of 64 blocks of 64 bytes begin every 4096 bytes from the
    // text's start here; the sequence ends a few bytes before, at, or after
    // the end of the second, and ASCII lines follow (or the continuation it
    // waits for, which makes it valid); in some, the byte it lacks comes
    // after two batches of ASCII, too late.
    const QByteArray ascii = QByteArray("some words\r\n").repeated(1000);
    const QByteArray sequences[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC3\xA9", "\xE2\x82\xAC"};
    for (const QByteArray &sequence : sequences) {
        for (int end = 8192 - 2; end <= 8192 + 2; ++end) {
            const QByteArray late = sequence.size() < 3 ? ascii.left(8192) + "\xA9" : QByteArray();
            const QByteArray text = ascii.left(end - sequence.size()) + sequence + late + ascii;
            SCOPED_TRACE(testing::Message() << sequence.toHex().constData() << " ending at " << end);
            expectReadingRule(text, corvane::indexBytes(text.constData(), text.size()));
        }
    }
}
