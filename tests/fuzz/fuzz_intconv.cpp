// The integer conversion against a reference written from the rules: blanks
// and control characters skipped in front, an optional sign, decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", nothing after them.
#include "platform/error.h"
#include "platform/intconv.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Reference {
    bool valid = false;
    int32_t value = 0;   // when valid
    int32_t partial = 0; // when invalid: digits before the rejected one, no sign
};

bool isHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// Expects a character that isHex accepted. Setting bit 0x20 folds capitals to small letters: 'B'
// (0x42) becomes 'b' (0x62), which gives 11.
int hexValue(char16_t c) { return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10; }

Reference reference(const QString &text)
{
    Reference r;
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= 32)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    bool hex = false;
    // A 0 without an x after it is left for the decimal scan; 0x with nothing after it counts as
    // hexadecimal and fails below for want of a digit.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    } else if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    }
    const qsizetype firstDigit = i;
    unsigned __int128 value = 0;
    // Hexadecimal may fill all 32 bits; a negative decimal may go one further than a positive one,
    // to -2147483648.
    const unsigned __int128 limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool digit = hex ? isHex(c) : (c >= u'0' && c <= u'9');
        if (!digit)
            break;
        const unsigned __int128 next = value * (hex ? 16 : 10) + (hex ? hexValue(c) : c - u'0');
        // A digit too many stops the scan like a wrong character: 2147483648 leaves value at
        // 214748364 and i on the 8, so the text is invalid with that partial.
        if (next > limit)
            break;
        value = next;
    }
    r.partial = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (i != text.size() || i == firstDigit)
        return r;
    r.valid = true;
    const uint32_t bits = static_cast<uint32_t>(value);
    // Negating as unsigned wraps without signed overflow: -$FFFFFFFF gives 1, and -2147483648
    // keeps the bits 0x80000000.
    r.value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return r;
}

void check(const QString &text)
{
    const Reference expected = reference(text);
    int32_t lenient = 0;
    const bool ok = corvane::TryStrToInt(text, lenient);
    if (ok != expected.valid)
        std::abort();
    // TryStrToInt must fill its result on failure too: for -12z that is 12, without the sign.
    if (ok ? lenient != expected.value : lenient != expected.partial)
        std::abort();
    try {
        const int32_t strict = corvane::StrToInt(text);
        if (!expected.valid || strict != expected.value)
            std::abort();
    } catch (const corvane::Error &error) {
        // Throwing for a valid text is a failure as well, whatever the message says.
        if (expected.valid || error.message() != corvane::invalidIntegerMessage(text))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    // Latin-1 turns each byte into one unit; UTF-8 also reaches units above 255.
    check(QString::fromLatin1(chars, static_cast<qsizetype>(size)));
    check(QString::fromUtf8(chars, static_cast<qsizetype>(size)));
    return 0;
}
