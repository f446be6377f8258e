/*
 * Quotes a name in two passes over its characters. The first finds whether it can stay bare or fit
 * double quotes; failing both, the second builds single-quoted text, switching to $'...' for
 * control characters. Both step by characterAt, which takes at least one byte, so the loops end on
 * malformed input too.
 */
#include "cli/shellquote.h"

#include "platform/system.h"

#include <optional>

namespace corvane::cli {

namespace {

// One character of the name: the bytes of one UTF-8 sequence, or a single
// byte that is not part of one.
struct Character {
    // Points into the name, which must outlive it.
    QByteArrayView bytes;
    char32_t code = 0;
    bool valid = false;
};

// Decodes the character at a position inside the name. The bytes E2 82 AC give 0x02, then 0x82,
// then 0x20AC. A malformed sequence yields just its first byte as invalid, and decoding resumes at
// the next.
Character characterAt(QByteArrayView name, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(name[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {name.sliced(at, 1), lead, true};
    int length = 0;
    char32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    if (length == 0 || at + length > name.size())
        return {name.sliced(at, 1), 0, false};
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {name.sliced(at, 1), 0, false};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Well-shaped bytes can still be wrong: E0 80 80 decodes to 0, below the least value 0x800 for
    // three bytes, and ED A0 80 to the surrogate 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {name.sliced(at, 1), 0, false};
    return {name.sliced(at, length), code, true};
}

bool isControl(const Character &c) { return !c.valid || c.code < 0x20 || (c.code >= 0x7F && c.code <= 0x9F); }

bool isPlainAscii(char32_t c)
{
    // Windows paths are shown with their separators bare.
    if (kWindowsBuild && c == '\\')
        return true;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%' || c == '+'
           || c == ',' || c == '-' || c == '.' || c == '/' || c == ':' || c == '@' || c == '_';
}

// A character that needs no quotes where it stands.
bool isPlain(const Character &c, bool first)
{
    if (isControl(c))
        return false;
    if (c.code >= 0x80)
        return true;
    // A shell treats these specially at the start of a word, so they are plain only further on.
    if (c.code == '~' || c.code == '#')
        return !first;
    return isPlainAscii(c.code);
}

// A character that may stand inside double quotes as it is.
bool fitsDoubleQuotes(const Character &c, bool first)
{
    if (isControl(c))
        return false;
    if (c.code >= 0x80 || c.code == ' ' || c.code == '\'')
        return true;
    if (c.code == '~')
        return first;
    // Leaves out $ and the backquote, which a shell still expands inside double quotes.
    return isPlainAscii(c.code);
}

void appendEscaped(QByteArray &out, QByteArrayView bytes)
{
    for (const char b : bytes) {
        switch (b) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: {
            // Unsigned, so that bytes from 0x80 up shift as positive values; 0x1B gives the digits
            // 0, 3 and 3.
            const auto value = static_cast<unsigned char>(b);
            out += '\\';
            out += char('0' + (value >> 6));
            out += char('0' + ((value >> 3) & 7));
            out += char('0' + (value & 7));
        }
        }
    }
}

} // namespace

QByteArray shellQuoted(QByteArrayView name)
{
    if (name.isEmpty())
        return "''";
    bool plain = true, doubleQuotes = true, singleQuote = false;
    for (qsizetype at = 0; at < name.size();) {
        const Character c = characterAt(name, at);
        plain = plain && isPlain(c, at == 0);
        doubleQuotes = doubleQuotes && fitsDoubleQuotes(c, at == 0);
        singleQuote = singleQuote || c.code == '\'';
        at += c.bytes.size();
    }
    if (plain)
        return name.toByteArray();
    if (singleQuote && doubleQuotes)
        return '"' + name.toByteArray() + '"';

    // Inside single quotes, or inside $'...' for a run of control characters.
    QByteArray out = "'";
    bool escaping = false;
    for (qsizetype at = 0; at < name.size();) {
        const Character c = characterAt(name, at);
        at += c.bytes.size();
        // A name made of a, a line feed and b becomes 'a'$'\n''b': the run closes the open quote
        // and starts $'...', and the next ordinary character closes that and opens single quotes
        // again.
        if (isControl(c)) {
            if (!escaping)
                out += "'$'";
            escaping = true;
            appendEscaped(out, c.bytes);
            continue;
        }
        if (escaping)
            out += "''";
        escaping = false;
        // Nothing can be escaped within single quotes, so they are closed, an escaped quote is
        // written, and they are reopened.
        if (c.code == '\'')
            out += "'\\''";
        else
            out += c.bytes;
    }
    // Closes whichever form is open, '...' or $'...'.
    out += '\'';
    return out;
}

} // namespace corvane::cli
