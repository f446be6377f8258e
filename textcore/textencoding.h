#pragma once
// Encodings of text files: the byte-order mark that chooses one, decoding
// bytes into UTF-16 code units and encoding them back. Files without a mark
// are read in the 8-bit code page chosen for the whole file (ansicodepage.h):
// UTF-8 when all its bytes are valid UTF-8, else Windows-1252, so no byte is
// lost. In UTF-8 after a mark, every byte that starts no valid sequence
// becomes one replacement character (U+FFFD), so a position in the text
// always maps back to whole bytes.
#include "textcore/ansicodepage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace corvane {

enum class SaveEncoding { Utf16LE, Utf16BE, Utf8, Ansi };

// The encoding chosen by the first bytes of a file and the length of its mark
// (2 for FF FE and FE FF, 3 for EF BB BF, 0 for the 8-bit code page).
struct EncodingMark {
    SaveEncoding encoding = SaveEncoding::Ansi;
    int markLength = 0;
};
EncodingMark detectEncoding(const char *data, int64_t size);

// The mark written in front of text saved in an encoding (empty for Ansi).
QByteArray markOf(SaveEncoding encoding);

// UTF-8: the length of the valid sequence at p (1 to 4 bytes, at most
// `available`), or 0 when the byte at p starts none; such a byte decodes as
// one U+FFFD.
inline int utf8SequenceLength(const unsigned char *p, int64_t available)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    auto continuation = [&](int i) { return i < available && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (available < 3 || !continuation(1) || !continuation(2))
            return 0;
        // No overlong forms, no surrogates.
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (available < 4 || !continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // Neither overlong nor beyond U+10FFFF.
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}
// Decodes bytes leniently as described above; `sawInvalid`, when given, tells
// whether any byte became U+FFFD.
QString decodeUtf8Lenient(const char *data, int64_t size, bool *sawInvalid = nullptr);

// Decodes the text after the mark. UTF-16 text takes two bytes per unit; an
// odd last byte becomes one U+FFFD. Text without a mark (Ansi) is decoded in
// `codePage`, the one chosen for the whole file.
QString decodeText(const char *data, int64_t size, SaveEncoding encoding, AnsiCodePage codePage);
// Encodes text without a mark.
QByteArray encodeText(const QString &text, SaveEncoding encoding, AnsiCodePage codePage);

// The text of a whole file: the encoding its mark chooses (the mark dropped),
// and for a file without one the code page its bytes choose.
struct DecodedFile {
    QString text;
    SaveEncoding encoding = SaveEncoding::Ansi;
    AnsiCodePage codePage = AnsiCodePage::Utf8;
    int markLength = 0;
};
DecodedFile decodeFile(const char *data, int64_t size);

} // namespace corvane
