#pragma once
// UTF-8 and the UTF-16 code units it decodes to: the one place that knows how
// a sequence is made. Sequences are strict: no overlong forms, no surrogates,
// nothing beyond U+10FFFF. Where text may hold bytes that start no valid
// sequence (UTF-8 after a mark), each such byte decodes as one unit (U+FFFD,
// or its Windows-1252 character where the byte must be kept); a position in
// the text then always maps back to whole bytes. A character of four bytes is two units (a surrogate pair), any other
// one.
//
// The small functions are inline: the reading pass, the decoders and the
// walks call them once a character.
#include <QChar>
#include <QString>
#include <cstdint>

namespace corvane {

// A byte that goes on a sequence (10xxxxxx).
inline bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence that a byte starts, by that byte alone: 1 for
// ASCII, 2 to 4 for a lead byte (C2..DF, E0..EF, F0..F4), 0 for a byte that
// starts none (a continuation byte, C0, C1, F5..FF).
inline int utf8LengthByLead(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The length of the valid sequence at p (1 to 4 bytes, at most `available`),
// or 0 when the byte at p starts none.
inline int utf8SequenceLength(const unsigned char *p, int64_t available)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    auto continuation = [&](int i) { return i < available && isUtf8Continuation(p[i]); };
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

// The units that a byte of valid UTF-8 begins: none for a continuation byte,
// two for the lead of four bytes, one for any other. A character counts where
// its lead byte is.
inline int validUtf8UnitsBegunBy(unsigned char byte)
{
    return isUtf8Continuation(byte) ? 0 : byte >= 0xF0 ? 2 : 1;
}

// Writes the units of the valid sequence of `length` bytes (2 to 4) at p;
// returns how many (2 for four bytes, else 1).
inline int decodeUtf8Sequence(const unsigned char *p, int length, char16_t *out)
{
    if (length == 2) {
        out[0] = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        return 1;
    }
    if (length == 3) {
        out[0] = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        return 1;
    }
    const char32_t u = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6)
        | char32_t(p[3] & 0x3F);
    out[0] = QChar::highSurrogate(u);
    out[1] = QChar::lowSurrogate(u);
    return 2;
}

// ---- Validity of a whole text ----

// Checks validity over a text fed in consecutive chunks of any size: a
// sequence may be split between two chunks.
class Utf8Validator {
public:
    void feed(const char *data, int64_t size);
    // True when everything fed so far is valid and no sequence is left open.
    bool finish() const { return valid_ && pendingLength_ == 0; }
    // False as soon as an invalid byte has been seen.
    bool stillValid() const { return valid_; }
    // A sequence is begun and waits for its next bytes.
    bool pending() const { return pendingLength_ > 0; }

private:
    bool valid_ = true;
    unsigned char pending_[4] = {};
    int pendingLength_ = 0;
};

bool isValidUtf8(const char *data, int64_t size);

// ---- Decoding ----

// Decodes bytes leniently, each byte that starts no valid sequence as U+FFFD;
// `sawInvalid`, when given, tells whether any did.
QString decodeUtf8Lenient(const char *data, int64_t size, bool *sawInvalid = nullptr);
// Decodes bytes leniently, each byte that starts no valid sequence as its
// Windows-1252 character (textcore/ansicodepage.h): no byte is lost.
QString decodeUtf8KeepingBytes(const char *data, int64_t size);
// Decodes valid UTF-8; a null string when any byte starts no valid sequence.
QString decodeValidUtf8(const char *data, int64_t size);

// ---- Units and byte offsets ----

// A place in UTF-8 bytes: the bytes from a start and the units they decode to.
struct UnitSpot {
    int64_t bytes = 0;
    int64_t units = 0;
};

// Walks the bytes (leniently: each invalid byte one unit) from `from` until
// `maxUnits` more units are passed or the bytes end; never stops inside a
// surrogate pair: a count that ends between the two units of a character
// stops before that character.
UnitSpot walkUtf8Units(const unsigned char *bytes, int64_t size, UnitSpot from, int64_t maxUnits);

// The units that the bytes decode to, leniently.
int64_t utf16UnitsOfUtf8(const char *bytes, int64_t size);
// The byte offset at which `units` units of the bytes end, leniently; a count
// that ends between the two units of one character stops before that
// character; a count past the end gives `size`.
int64_t utf8OffsetOfUtf16Units(const char *bytes, int64_t size, int64_t units);

// Valid UTF-8, fast: the units that the bytes begin (validUtf8UnitsBegunBy
// summed). Counting can start or end inside a character.
int64_t countValidUtf8Units(const unsigned char *bytes, int64_t size);

// Valid UTF-8, fast: where the character `count` characters after the one at
// `from` begins (`size` when there are fewer), and whether a character of
// four bytes (two units) came before it, and whether every byte before it is
// ASCII.
struct CharacterWalk {
    int64_t at;
    bool fourBytes;
    bool ascii = false;
};
CharacterWalk afterValidUtf8Characters(const unsigned char *bytes, int64_t size, int64_t from, int64_t count);

// ---- Encoding ----

// The bytes of code point `c` in UTF-8: 1 to 4. A lone surrogate (D800 to
// DFFF), which valid UTF-8 has no sequence for, takes the three bytes that
// the same rules give its value (where a text must keep one, as the manual
// join editor does).
inline int utf8LengthOf(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Writes the utf8LengthOf(c) bytes of `c` at `out`; returns how many.
inline int encodeUtf8(char32_t c, char *out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

} // namespace corvane
