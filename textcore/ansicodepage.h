#pragma once
// The 8-bit code page of a text file without a byte-order mark. A file whose
// bytes are all valid UTF-8 is read as UTF-8. Any other file is read in
// Windows-1252, where every byte is exactly one character and back: the five
// bytes that code page leaves undefined (81 8D 8F 90 9D) stand for the C1
// controls of the same number, so no byte is ever lost to U+FFFD.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace corvane {

enum class AnsiCodePage { Utf8, Windows1252 };

// UTF-8 when all the bytes are valid UTF-8, else Windows-1252.
AnsiCodePage chooseAnsiCodePage(const char *data, int64_t size);

// The character a byte stands for in Windows-1252 (with the C1 controls for
// the five undefined bytes).
char16_t windows1252Unit(unsigned char byte);
QString decodeWindows1252(const char *data, int64_t size);
// The byte of each unit; a unit that the code page cannot hold becomes '?'.
QByteArray encodeWindows1252(const QString &text);

} // namespace corvane
