/*
 * Picks a code page by testing whether the bytes are valid UTF-8, and converts between
 * Windows-1252 bytes and UTF-16 units. Both directions use one table for bytes 80 to 9F, so they
 * stay inverse to each other.
 */
#include "textcore/ansicodepage.h"

#include "textcore/utf8.h"

#include <QHash>
#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

// Bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The top bit of each byte in a word: when none is set, all eight bytes are ASCII, whatever the
// byte order.
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

} // namespace

AnsiCodePage chooseAnsiCodePage(const char *data, int64_t size)
{
    return isValidUtf8(data, size) ? AnsiCodePage::Utf8 : AnsiCodePage::Windows1252;
}

char16_t windows1252Unit(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

QString decodeWindows1252(const char *data, int64_t size)
{
    QString text;
    // One byte gives exactly one unit, so this length is final and the loop can write by index.
    text.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    int64_t i = 0;
    while (i < size) {
        // ASCII runs eight bytes at a time.
        uint64_t word;
        // The size test must come first, as it keeps the eight-byte copy inside the data; memcpy
        // allows any alignment.
        if (size - i >= 8 && (std::memcpy(&word, p + i, 8), (word & kHighBits) == 0)) {
            for (int k = 0; k < 8; ++k)
                out[i + k] = p[i + k];
            i += 8;
            continue;
        }
        out[i] = windows1252Unit(p[i]);
        ++i;
    }
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    static const QHash<char16_t, char> highBytes = [] {
        QHash<char16_t, char> bytes;
        for (int i = 0; i < 32; ++i)
            bytes.insert(kHighControls[i], char(0x80 + i));
        return bytes;
    }();
    QByteArray bytes;
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Units 80 to 9F must go through the table: U+0081 is in it and gives byte 81, U+0080 is
        // not and gives '?', while U+20AC gives byte 80.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            bytes[i] = char(u);
        else
            bytes[i] = highBytes.value(u, '?');
    }
    return bytes;
}

} // namespace corvane
