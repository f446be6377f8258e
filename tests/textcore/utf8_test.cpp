// UTF-8 sequences and the UTF-16 units they decode to: lengths, validity
// (whole and over chunks), decoding, units of byte ranges and the byte
// offsets of unit counts, each against a table and against plain references.
#include "textcore/utf8.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

using corvane::utf16UnitsOfUtf8;
using corvane::utf8OffsetOfUtf16Units;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(char(c));
    return b;
}

const unsigned char *unsignedData(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }

// Validity of the bytes fed whole, and fed split at every point into two chunks.
void expectValidity(const QByteArray &data, bool valid)
{
    EXPECT_EQ(corvane::isValidUtf8(data.constData(), data.size()), valid) << data.toHex().constData();
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        corvane::Utf8Validator validator;
        validator.feed(data.constData(), cut);
        validator.feed(data.constData() + cut, data.size() - cut);
        EXPECT_EQ(validator.finish(), valid) << data.toHex().constData() << " cut at " << cut;
    }
}

} // namespace

namespace {
// "a", U+1F600 (4 bytes, 2 units), tab, "b", U+0000, "c", U+00E9 (2 bytes),
// U+20AC (3 bytes).
const QByteArray kMixed("a\xF0\x9F\x98\x80\tb\0c\xC3\xA9\xE2\x82\xAC", 14);
} // namespace

TEST(Utf8Units, UnitsOfBytesCountFourByteCharactersTwice)
{
    EXPECT_EQ(utf16UnitsOfUtf8(kMixed.constData(), kMixed.size()), 9);
    EXPECT_EQ(utf16UnitsOfUtf8(kMixed.constData(), 5), 3);
    EXPECT_EQ(utf16UnitsOfUtf8("", 0), 0);
    // A byte that starts no sequence is one replacement character.
    EXPECT_EQ(utf16UnitsOfUtf8("\xFF" "a", 2), 2);
    EXPECT_EQ(utf16UnitsOfUtf8("\xE2\x82", 2), 2);
    EXPECT_EQ(QString::fromUtf8(kMixed).size(), 9);
}

TEST(Utf8Units, ByteOffsetOfUnitsStopsBeforeASplitCharacter)
{
    const struct {
        int64_t units;
        int64_t offset;
    } cases[] = {
        {0, 0}, {1, 1},
        {2, 1}, // between the two units of U+1F600
        {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9},
        {8, 11}, {9, 14}, {10, 14}, {1000, 14},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8OffsetOfUtf16Units(kMixed.constData(), kMixed.size(), c.units), c.offset) << c.units;
    EXPECT_EQ(utf8OffsetOfUtf16Units("\xFF" "a", 2, 1), 1);
}

TEST(Utf8Validity, StrictSequencesWholeAndSplitAcrossChunks)
{
    const struct {
        QByteArray data;
        bool valid;
    } cases[] = {
        {bytes({}), true},
        {QByteArray("plain ASCII text that is longer than one word of eight bytes\r\n"), true},
        {bytes({0xC3, 0xA9}), true},                   // e acute
        {bytes({0xE2, 0x82, 0xAC}), true},             // euro sign
        {bytes({0xF0, 0x9F, 0x98, 0x80}), true},       // outside the BMP
        {bytes({0xE2, 0x80, 0xA8}), true},             // line separator
        {bytes({0xE9}), false},                        // Latin-1 e acute
        {bytes({'c', 'a', 'f', 0xE9, ' '}), false},
        {bytes({0xC0, 0xAF}), false},                  // overlong
        {bytes({0xE0, 0x80, 0xAF}), false},            // overlong
        {bytes({0xED, 0xA0, 0x80}), false},            // surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), false},      // beyond U+10FFFF
        {bytes({0xC3}), false},                        // cut short at the end
        {bytes({0xE2, 0x82}), false},
        {bytes({0xC3, 'a'}), false},                   // continuation missing
        {bytes({0x80}), false},                        // lone continuation
        {bytes({0xF5, 0x80, 0x80, 0x80}), false},
    };
    for (const auto &c : cases)
        expectValidity(c.data, c.valid);
}

TEST(Utf8Validity, ManySmallChunksMatchTheWhole)
{
    std::mt19937 random(7);
    const QByteArray pieces[] = {QByteArray("abc"), bytes({0xC3, 0xA9}), bytes({0xE2, 0x82, 0xAC}),
                                 bytes({0xF0, 0x9F, 0x98, 0x80}), QByteArray("\r\n")};
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += pieces[random() % 5];
        const bool spoil = round % 2 == 1;
        if (spoil)
            text[qsizetype(random() % text.size())] = char(0xFF);
        corvane::Utf8Validator validator;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype n = std::min<qsizetype>(1 + random() % 5, text.size() - at);
            validator.feed(text.constData() + at, n);
            at += n;
        }
        EXPECT_EQ(validator.finish(), !spoil);
        EXPECT_EQ(validator.finish(), corvane::isValidUtf8(text.constData(), text.size()));
    }
}

// One row a sequence: the length utf8SequenceLength gives at its first byte
// (0: that byte starts no valid sequence), and what lenient decoding makes of
// the whole row (each byte that starts none one U+FFFD).
TEST(Utf8Sequences, LengthsAndDecodingOfValidAndInvalidSequences)
{
    const struct {
        QByteArray data;
        int length;
        std::u16string decoded;
    } cases[] = {
        {"a", 1, u"a"},
        {bytes({0x00}), 1, std::u16string(1, u'\0')},
        {bytes({0x7F}), 1, u"\x7F"},
        {bytes({0xC2, 0x80}), 2, u"\u0080"},                         // first of two bytes
        {bytes({0xC3, 0xA9}), 2, u"\u00E9"},
        {bytes({0xDF, 0xBF}), 2, u"\u07FF"},                         // last of two bytes
        {bytes({0xE0, 0xA0, 0x80}), 3, u"\u0800"},                   // first of three bytes
        {bytes({0xE2, 0x82, 0xAC}), 3, u"\u20AC"},
        {bytes({0xE2, 0x80, 0xA8}), 3, u"\u2028"},
        {bytes({0xED, 0x9F, 0xBF}), 3, u"\uD7FF"},                   // just below the surrogates
        {bytes({0xEE, 0x80, 0x80}), 3, u"\uE000"},                   // just above them
        {bytes({0xEF, 0xBF, 0xBF}), 3, u"\uFFFF"},
        {bytes({0xF0, 0x90, 0x80, 0x80}), 4, u"\U00010000"},         // first of four bytes
        {bytes({0xF0, 0x9F, 0x98, 0x80}), 4, u"\U0001F600"},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), 4, u"\U0010FFFF"},         // the last code point
        // Overlong forms.
        {bytes({0xC0, 0xAF}), 0, u"\uFFFD\uFFFD"},
        {bytes({0xC1, 0xBF}), 0, u"\uFFFD\uFFFD"},
        {bytes({0xE0, 0x80, 0xAF}), 0, u"\uFFFD\uFFFD\uFFFD"},
        {bytes({0xE0, 0x9F, 0xBF}), 0, u"\uFFFD\uFFFD\uFFFD"},
        {bytes({0xF0, 0x80, 0x80, 0xAF}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {bytes({0xF0, 0x8F, 0xBF, 0xBF}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Surrogates encoded in UTF-8.
        {bytes({0xED, 0xA0, 0x80}), 0, u"\uFFFD\uFFFD\uFFFD"},
        {bytes({0xED, 0xBF, 0xBF}), 0, u"\uFFFD\uFFFD\uFFFD"},
        {bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, // a pair
        // Above U+10FFFF.
        {bytes({0xF4, 0x90, 0x80, 0x80}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {bytes({0xF5, 0x80, 0x80, 0x80}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {bytes({0xF7, 0xBF, 0xBF, 0xBF}), 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Truncated: at the end of the bytes, or before a byte that goes on none.
        {bytes({0xC3}), 0, u"\uFFFD"},
        {bytes({0xE2, 0x82}), 0, u"\uFFFD\uFFFD"},
        {bytes({0xF0, 0x9F, 0x98}), 0, u"\uFFFD\uFFFD\uFFFD"},
        {bytes({0xC3, 'a'}), 0, u"\uFFFDa"},
        {bytes({0xE2, 'a', 0xAC}), 0, u"\uFFFDa\uFFFD"},
        {bytes({0xF0, 0x9F, 0x98, 'a'}), 0, u"\uFFFD\uFFFD\uFFFDa"},
        // Bytes that start nothing, then a valid character.
        {bytes({0x80, 'a'}), 0, u"\uFFFDa"},
        {bytes({0xBF, 0xC3, 0xA9}), 0, u"\uFFFD\u00E9"},
        {bytes({0xFE}), 0, u"\uFFFD"},
        {bytes({0xFF, 0xFE}), 0, u"\uFFFD\uFFFD"},
    };
    for (const auto &c : cases) {
        const std::string hex = c.data.toHex(' ').toStdString();
        EXPECT_EQ(corvane::utf8SequenceLength(unsignedData(c.data), c.data.size()), c.length) << hex;
        const QString expected = QString::fromStdU16String(c.decoded);
        bool sawInvalid = false;
        EXPECT_EQ(corvane::decodeUtf8Lenient(c.data.constData(), c.data.size(), &sawInvalid), expected) << hex;
        EXPECT_EQ(sawInvalid, expected.contains(QChar(0xFFFD))) << hex;
        const bool valid = !expected.contains(QChar(0xFFFD));
        expectValidity(c.data, valid);
        // Strict decoding gives the same text, or nothing.
        const QString strict = corvane::decodeValidUtf8(c.data.constData(), c.data.size());
        EXPECT_EQ(strict.isNull(), !valid) << hex;
        if (valid) {
            EXPECT_EQ(strict, expected) << hex;
        }
        // The units it decodes to, leniently and (when valid) counted fast.
        EXPECT_EQ(utf16UnitsOfUtf8(c.data.constData(), c.data.size()), expected.size()) << hex;
        if (valid) {
            EXPECT_EQ(corvane::countValidUtf8Units(unsignedData(c.data), c.data.size()), expected.size()) << hex;
        }
        // A valid sequence decodes alone to the same units, as many as it
        // counts, and a lead byte promises its length.
        if (c.length > 1) {
            char16_t out[2] = {};
            const int n = corvane::decodeUtf8Sequence(unsignedData(c.data), c.length, out);
            EXPECT_EQ(QString(reinterpret_cast<const QChar *>(out), n), expected) << hex;
            EXPECT_EQ(corvane::utf8LengthByLead(uchar(c.data.at(0))), c.length) << hex;
            EXPECT_EQ(corvane::validUtf8UnitsBegunBy(uchar(c.data.at(0))), n) << hex;
            // Too few bytes available is no sequence.
            EXPECT_EQ(corvane::utf8SequenceLength(unsignedData(c.data), c.length - 1), 0) << hex;
        }
    }
}


// Decoding that keeps every byte: valid sequences as UTF-8, each other byte
// as its Windows-1252 character, one unit, so the units still count as
// lenient decoding counts them.
TEST(Utf8Sequences, DecodingThatKeepsInvalidBytesGivesTheirWindows1252Characters)
{
    const struct {
        QByteArray data;
        std::u16string decoded;
    } cases[] = {
        {"caf\xE9", u"caf\u00E9"},
        {bytes({0xC3, 0xA9, 0xE9}), u"\u00E9\u00E9"},
        {bytes({0x80, 0x81, 0x9D, 0xFF}), u"\u20AC\u0081\u009D\u00FF"},
        {bytes({0xED, 0xA0, 0x80}), u"\u00ED\u00A0\u20AC"}, // a surrogate in UTF-8 is three bytes
        {bytes({0xE2, 0x82}), u"\u00E2\u201A"},             // truncated
        {bytes({0xF0, 0x9F, 0x98, 0x80, 0xC3}), u"\U0001F600\u00C3"},
    };
    for (const auto &c : cases) {
        const QString keeping = corvane::decodeUtf8KeepingBytes(c.data.constData(), c.data.size());
        EXPECT_EQ(keeping, QString::fromStdU16String(c.decoded)) << c.data.toHex(' ').toStdString();
        EXPECT_EQ(keeping.size(), utf16UnitsOfUtf8(c.data.constData(), c.data.size()));
    }
}
TEST(Utf8Sequences, LengthByLeadByte)
{
    for (int b = 0; b < 256; ++b) {
        const int expected = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
        EXPECT_EQ(corvane::utf8LengthByLead(uchar(b)), expected) << b;
        EXPECT_EQ(corvane::isUtf8Continuation(uchar(b)), b >= 0x80 && b < 0xC0) << b;
    }
}

namespace {

// Random text of valid characters of every length, with bytes that start no
// valid sequence mixed in when `spoil` is set; runs of ASCII long enough for
// the word-at-a-time paths.
QByteArray randomUtf8(std::mt19937 &random, int pieces, bool spoil)
{
    static const QByteArray valid[] = {"a", "bcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ", "\t", "\xC3\xA9",
                                       "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xE2\x80\xA8"};
    static const QByteArray invalid[] = {"\xFF", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80",
                                         "\xF4\x90\x80\x80"};
    QByteArray text;
    for (int i = 0; i < pieces; ++i) {
        if (spoil && random() % 6 == 0)
            text += invalid[random() % std::size(invalid)];
        else
            text += valid[random() % std::size(valid)];
    }
    return text;
}

// Where each character begins in leniently decoded bytes and the units
// before it: one entry per character, and one for the end.
std::vector<corvane::UnitSpot> characterStarts(const QByteArray &text)
{
    std::vector<corvane::UnitSpot> starts;
    corvane::UnitSpot at;
    while (at.bytes < text.size()) {
        starts.push_back(at);
        const int n = corvane::utf8SequenceLength(unsignedData(text) + at.bytes, text.size() - at.bytes);
        at.bytes += n == 0 ? 1 : n;
        at.units += n == 4 ? 2 : 1;
    }
    starts.push_back(at);
    return starts;
}

} // namespace

// The units of every prefix are those its lenient decoding gives; the offset
// of every unit count is the last character start at or before it; a walk may
// start at any character.
TEST(Utf8Units, UnitsAndOffsetsMatchTheDecodingCharacterByCharacter)
{
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        const QByteArray text = randomUtf8(random, 1 + int(random() % 40), round % 2 == 1);
        const std::vector<corvane::UnitSpot> starts = characterStarts(text);
        ASSERT_EQ(starts.back().units, corvane::decodeUtf8Lenient(text.constData(), text.size()).size());
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            ASSERT_EQ(utf16UnitsOfUtf8(text.constData(), cut), corvane::decodeUtf8Lenient(text.constData(), cut).size())
                << text.toHex().constData() << " cut at " << cut;
        size_t next = 0;
        for (int64_t units = 0; units <= starts.back().units + 2; ++units) {
            while (next + 1 < starts.size() && starts[next + 1].units <= units)
                ++next;
            ASSERT_EQ(utf8OffsetOfUtf16Units(text.constData(), text.size(), units), starts[next].bytes)
                << text.toHex().constData() << " units " << units;
            for (int k = 0; k < 3; ++k) {
                const size_t from = size_t(random() % (next + 1));
                const corvane::UnitSpot spot =
                    corvane::walkUtf8Units(unsignedData(text), text.size(), starts[from], units - starts[from].units);
                ASSERT_EQ(spot.bytes, starts[next].bytes) << text.toHex().constData() << " units " << units;
                ASSERT_EQ(spot.units, starts[next].units);
            }
        }
        EXPECT_EQ(utf8OffsetOfUtf16Units(text.constData(), text.size(), -1), 0);
    }
}

// Valid text counted fast: every byte range, also one that starts or ends
// inside a character (which counts where its lead byte is).
TEST(Utf8Units, ValidTextIsCountedWhereEachLeadByteIs)
{
    // U+00E9, U+20AC, U+1F600: 2, 3 and 4 bytes.
    const QByteArray mixed("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 9);
    const struct {
        int from;
        int size;
        int64_t units;
    } cases[] = {
        {0, 9, 4}, {0, 0, 0}, {1, 8, 3}, {0, 1, 1}, {0, 3, 2}, {0, 5, 2}, {0, 6, 4}, {6, 3, 0}, {5, 1, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corvane::countValidUtf8Units(unsignedData(mixed) + c.from, c.size), c.units) << c.from << "+" << c.size;

    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        const QByteArray text = randomUtf8(random, 1 + int(random() % 30), false);
        const int64_t from = int64_t(random() % (text.size() + 1));
        const int64_t size = int64_t(random() % (text.size() - from + 1));
        int64_t expected = 0;
        for (int64_t i = from; i < from + size; ++i)
            expected += corvane::validUtf8UnitsBegunBy(uchar(text.at(i)));
        ASSERT_EQ(corvane::countValidUtf8Units(unsignedData(text) + from, size), expected)
            << text.toHex().constData() << " from " << from << " size " << size;
    }
}

// Valid text walked by characters: where the character `count` after a
// character start begins, and whether one of four bytes came before it.
TEST(Utf8Units, ValidTextWalkedByCharacters)
{
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        const QByteArray text = randomUtf8(random, 1 + int(random() % 30), false);
        const std::vector<corvane::UnitSpot> starts = characterStarts(text);
        const size_t first = size_t(random() % starts.size());
        for (int64_t count = 0; count <= int64_t(starts.size() - first); count += 1 + int64_t(random() % 5)) {
            const size_t last = std::min(first + size_t(count), starts.size() - 1);
            const corvane::CharacterWalk walk =
                corvane::afterValidUtf8Characters(unsignedData(text), text.size(), starts[first].bytes, count);
            ASSERT_EQ(walk.at, starts[last].bytes) << text.toHex().constData() << " count " << count;
            const bool fourBytes = starts[last].units - starts[first].units > int64_t(last - first);
            ASSERT_EQ(walk.fourBytes, fourBytes) << text.toHex().constData() << " count " << count;
            const QByteArray walked = text.mid(starts[first].bytes, walk.at - starts[first].bytes);
            ASSERT_EQ(walk.ascii, std::all_of(walked.begin(), walked.end(), [](char c) { return uchar(c) < 0x80; }))
                << text.toHex().constData() << " count " << count;
        }
    }
}

