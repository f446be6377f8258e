#pragma once
// Encodings of text files: the byte-order mark that chooses one, decoding
// bytes into UTF-16 code units and encoding them back. Files without a mark
// are read in the 8-bit code page chosen for the whole file (ansicodepage.h):
// UTF-8 when all its bytes are valid UTF-8, else Windows-1252, so no byte is
// lost. In UTF-8 after a mark, every byte that starts no valid sequence
// reads as its Windows-1252 character, one unit, so that no byte is lost
// there either and a position in the text always maps back to whole bytes
// (textcore/utf8.h).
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
