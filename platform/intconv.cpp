#include "platform/intconv.h"

#include "platform/error.h"

namespace corvane {

namespace {

// Value of a hexadecimal digit, -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isDecimalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

struct Parsed {
    bool valid = false;
    // Digits read so far, without the sign; on failure this is what the
    // digits before the rejected character (or before the digit that would
    // overflow) gave.
    uint32_t magnitude = 0;
    bool negative = false;
};

// The parser reads: characters with codes 0 to 32, an optional sign, an
// optional hex prefix ("$", "x", "X", "0x", "0X"), then at least one digit
// and nothing after the digits.
Parsed parse(const QString &text)
{
    Parsed result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i).unicode() <= 32)
        ++i;

    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        result.negative = text.at(i) == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0'
               && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }

    // A sign, a prefix or blanks alone are no number.
    if (i >= n)
        return result;

    // A 64-bit accumulator sees the overflow before it happens in 32 bits.
    uint64_t value = 0;
    if (hex) {
        // Up to eight significant digits make a 32-bit pattern: $FFFFFFFF is -1.
        for (; i < n; ++i) {
            const int digit = hexDigit(text.at(i));
            if (digit < 0)
                return result;
            value = value * 16 + uint64_t(digit);
            if (value > 0xFFFFFFFFu)
                return result;
            result.magnitude = uint32_t(value);
        }
    } else {
        const uint64_t limit = result.negative ? 2147483648u : 2147483647u;
        for (; i < n; ++i) {
            if (!isDecimalDigit(text.at(i)))
                return result;
            value = value * 10 + uint64_t(text.at(i).unicode() - u'0');
            if (value > limit)
                return result;
            result.magnitude = uint32_t(value);
        }
    }
    result.valid = true;
    return result;
}

int32_t signedValue(const Parsed &parsed)
{
    // Unsigned negation wraps as the 32-bit pattern does: -$FFFFFFFF is 1.
    const uint32_t bits = parsed.negative ? 0u - parsed.magnitude : parsed.magnitude;
    return static_cast<int32_t>(bits);
}

} // namespace

QString invalidIntegerMessage(const QString &text)
{
    return QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value");
}

int32_t StrToInt(const QString &text)
{
    const Parsed parsed = parse(text);
    if (!parsed.valid)
        throw Error(invalidIntegerMessage(text));
    return signedValue(parsed);
}

bool TryStrToInt(const QString &text, int32_t &value)
{
    const Parsed parsed = parse(text);
    value = parsed.valid ? signedValue(parsed) : static_cast<int32_t>(parsed.magnitude);
    return parsed.valid;
}

} // namespace corvane
