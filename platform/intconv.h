#pragma once
// Integer conversion with the program's number syntax: leading blanks, an
// optional sign, decimal digits, or hexadecimal digits after "$", "x", "X",
// "0x" or "0X". Anything after the digits, a trailing blank included, makes the
// text invalid, and so does a value outside the 32-bit signed range.
#include <QString>
#include <cstdint>

namespace corvane {

// Raises corvane::Error "'<text>' is not a valid integer value" (the text as typed).
int32_t StrToInt(const QString &text);

// Lenient form: true and the value when the text is an integer. Otherwise false,
// and value holds what the digits read before the first rejected character
// gave, without the sign (0 when no digit was read).
bool TryStrToInt(const QString &text, int32_t &value);

QString invalidIntegerMessage(const QString &text);

} // namespace corvane
