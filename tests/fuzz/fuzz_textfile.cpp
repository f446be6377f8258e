// The reading rule of text files on arbitrary bytes, against a reference
// written from the rule: the mark chooses the encoding and is dropped; UTF-16
// takes two bytes per unit (an odd last byte is one U+FFFD); UTF-8 after a
// mark decodes every well-formed sequence and every other byte as its
// Windows-1252 character; without a mark the text is UTF-8 when every sequence is well formed
// and otherwise Windows-1252, every byte one character; lines end at an
// optional U+2028, then an optional CR, then an optional LF. The lines and
// the breaks between them account for every unit of the text, and a file
// whose breaks are all of the kind found and whose bytes decode without loss
// (always so in Windows-1252) is saved back to the same bytes. The UTF-16
// units of UTF-8 bytes and the byte offsets of unit counts agree with the
// reference decoding.
#include "fuzz_require.h"

#include "textcore/textencoding.h"
#include "textcore/textfile.h"
#include "textcore/utf8.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

using namespace corvane;

namespace {

struct ReferenceMark {
    SaveEncoding encoding;
    int length;
};

ReferenceMark referenceMark(const QByteArray &b)
{
    auto at = [&](int i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return {SaveEncoding::Utf16LE, 2};
    if (b.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return {SaveEncoding::Utf16BE, 2};
    if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return {SaveEncoding::Utf8, 3};
    return {SaveEncoding::Ansi, 0};
}

// The well-formed UTF-8 sequences: for each lead byte, the range of the
// second byte (the later ones are 80..BF).
struct LeadRule {
    unsigned char first, last; // lead byte range
    int length;
    unsigned char secondLow, secondHigh;
};
constexpr LeadRule kLeadRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

QString referenceWindows1252(const QByteArray &bytes);

// Each byte that is not part of a well-formed sequence becomes U+FFFD, or
// with `keepBytes` its Windows-1252 character.
QString referenceUtf8(const QByteArray &bytes, bool *wellFormed = nullptr, bool keepBytes = false)
{
    if (wellFormed)
        *wellFormed = true;
    QString text;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            text += QChar(p[i++]);
            continue;
        }
        int length = 0;
        for (const LeadRule &rule : kLeadRules) {
            if (p[i] < rule.first || p[i] > rule.last)
                continue;
            bool ok = i + rule.length <= n && p[i + 1] >= rule.secondLow && p[i + 1] <= rule.secondHigh;
            for (int k = 2; ok && k < rule.length; ++k)
                ok = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
            length = ok ? rule.length : 0;
        }
        if (length == 0) {
            if (wellFormed)
                *wellFormed = false;
            text += keepBytes ? referenceWindows1252(bytes.mid(i, 1)) : QString(QChar(0xFFFD));
            ++i;
            continue;
        }
        char32_t code = p[i] & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (p[i + k] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        i += length;
    }
    return text;
}

// Windows-1252: bytes 80 to 9F as the code page has them, the five it leaves
// undefined as the C1 controls; every other byte is the character of its value.
QString referenceWindows1252(const QByteArray &bytes)
{
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

QString referenceDecode(const QByteArray &bytes, SaveEncoding encoding, AnsiCodePage *codePage)
{
    *codePage = AnsiCodePage::Utf8;
    if (encoding == SaveEncoding::Ansi) {
        bool wellFormed = false;
        const QString utf8 = referenceUtf8(bytes, &wellFormed);
        if (wellFormed)
            return utf8;
        *codePage = AnsiCodePage::Windows1252;
        return referenceWindows1252(bytes);
    }
    if (encoding == SaveEncoding::Utf8)
        return referenceUtf8(bytes, nullptr, true);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[encoding == SaveEncoding::Utf16LE ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[encoding == SaveEncoding::Utf16LE ? i + 1 : i]);
        text += QChar(char16_t(lo | (hi << 8)));
    }
    if (bytes.size() % 2)
        text += QChar(0xFFFD);
    return text;
}

struct ReferenceLines {
    QStringList lines;
    QStringList breaks; // the units of each break, in order
};

ReferenceLines referenceSplit(const QString &text)
{
    ReferenceLines r;
    QString line;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c != 0x2028 && c != u'\r' && c != u'\n') {
            line += text[i++];
            continue;
        }
        QString lineBreak;
        for (char16_t part : {char16_t(0x2028), u'\r', u'\n'}) {
            if (i < text.size() && text[i].unicode() == part)
                lineBreak += text[i++];
        }
        r.lines << line;
        r.breaks << lineBreak;
        line.clear();
    }
    if (!text.isEmpty())
        r.lines << line;
    return r;
}

LineBreakKind referenceKind(const QString &text)
{
    if (text.contains(QChar(0x2028)))
        return LineBreakKind::LineSeparator;
    const bool cr = text.contains(u'\r'), lf = text.contains(u'\n');
    if (cr && !lf)
        return LineBreakKind::Cr;
    if (lf && !cr)
        return LineBreakKind::Lf;
    return LineBreakKind::CrLf;
}

void check(const QByteArray &bytes)
{
    const ReferenceMark mark = referenceMark(bytes);
    const QByteArray body = bytes.mid(mark.length);
    AnsiCodePage codePage = AnsiCodePage::Utf8;
    const QString text = referenceDecode(body, mark.encoding, &codePage);
    FUZZ_REQUIRE(decodeText(body.constData(), body.size(), mark.encoding, codePage) == text);

    const TextLines read = readTextLines(bytes);
    FUZZ_REQUIRE(read.encoding == mark.encoding);
    FUZZ_REQUIRE(read.codePage == codePage);
    FUZZ_REQUIRE(read.lineBreak == referenceKind(text));
    const ReferenceLines expected = referenceSplit(text);
    FUZZ_REQUIRE(read.lines == expected.lines);

    // Lines and breaks account for every unit of the text.
    qsizetype units = 0;
    for (const QString &line : read.lines) {
        FUZZ_REQUIRE(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(0x2028)));
        units += line.size();
    }
    for (const QString &lineBreak : expected.breaks)
        units += lineBreak.size();
    FUZZ_REQUIRE(units == text.size());
    FUZZ_REQUIRE(read.lines.size() == (text.isEmpty() ? 0 : expected.breaks.size() + 1));

    // Saved back: the same bytes when nothing was lost in decoding and every
    // break is the kind that saving writes.
    const bool lossless = encodeText(text, mark.encoding, codePage) == body;
    if (codePage == AnsiCodePage::Windows1252)
        FUZZ_REQUIRE(lossless);
    const QString kindText = lineBreakText(read.lineBreak);
    const bool uniform = std::all_of(expected.breaks.begin(), expected.breaks.end(),
                                     [&](const QString &b) { return b == kindText; });
    if (lossless && uniform)
        FUZZ_REQUIRE(encodeTextLines(read.lines, read.encoding, read.lineBreak, read.codePage) == bytes);
}

// UTF-8 units of the bytes as they are: as many as the reference decodes
// them to, and the byte offset of a count of units is where a prefix decodes
// to that count (one fewer when the count ends inside a surrogate pair).
void checkUtf8Units(const QByteArray &bytes)
{
    bool wellFormed = false;
    const QString decoded = referenceUtf8(bytes, &wellFormed);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    FUZZ_REQUIRE(utf16UnitsOfUtf8(bytes.constData(), bytes.size()) == decoded.size());
    FUZZ_REQUIRE(isValidUtf8(bytes.constData(), bytes.size()) == wellFormed);
    if (wellFormed)
        FUZZ_REQUIRE(countValidUtf8Units(p, bytes.size()) == decoded.size());
    for (const qsizetype units : {qsizetype(0), decoded.size() / 3, decoded.size() / 2, decoded.size() - 1,
                                  decoded.size(), decoded.size() + 1}) {
        const int64_t offset = utf8OffsetOfUtf16Units(bytes.constData(), bytes.size(), units);
        const qsizetype before = referenceUtf8(bytes.left(offset)).size();
        const qsizetype wanted = std::clamp<qsizetype>(units, 0, decoded.size());
        FUZZ_REQUIRE(before == wanted || (before == wanted - 1 && decoded.at(before).isHighSurrogate()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    check(bytes);
    checkUtf8Units(bytes);
    // The same bytes behind each mark.
    for (const char *mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"})
        check(QByteArray(mark) + bytes);
    return 0;
}
