#pragma once
// The text of the editable view as its editor component holds it: UTF-8 bytes
// with CR LF line breaks. The program counts columns in UTF-16 code units, so
// every position that crosses into the component is converted here; one byte
// is never taken for one character.
//
// A UTF-16 file may hold a lone surrogate (a unit D800..DFFF without its
// partner), which no UTF-8 character stands for. The component holds it as
// the three bytes that the UTF-8 rules give its value, ED A0 80 to ED BF BF
// (the generalised UTF-8 known as WTF-8), one unit here like any character
// of three bytes, and saving turns them back into the same unit. Nothing else
// that is not UTF-8 enters the view: text from the program and from the user
// is encoded by editorBytesOf.
#include "textcore/utf8.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace corvane {

// Whether the bytes at p (at most `available`) are a lone surrogate's three.
inline bool isLoneSurrogateAt(const unsigned char *p, int64_t available)
{
    return available >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && isUtf8Continuation(p[2]);
}

// The length of the character at p in the component's bytes: 1 to 4 for a
// UTF-8 sequence, 3 for a lone surrogate, 0 for a byte that starts none.
int editorSequenceLength(const unsigned char *p, int64_t available);

// The text with every CR LF, lone CR and lone LF made a CR LF.
QString withCrLfBreaks(const QString &text);

// The bytes the component stores for a text: its breaks made CR LF, then
// UTF-8, a lone surrogate in its three bytes.
QByteArray editorBytesOf(const QString &text);

// The component's bytes as text: each character's units, a lone surrogate
// its own unit (a byte that starts no character, which the view never holds,
// would be U+FFFD).
QString decodeEditorBytes(const char *bytes, int64_t size);
// The UTF-16 units that the bytes stand for.
int64_t editorUnitsOf(const char *bytes, int64_t size);
// The byte offset at which `units` units of the bytes end; a count that ends
// between the two units of one character stops before that character; a
// count past the end gives `size`.
int64_t editorOffsetOfUnits(const char *bytes, int64_t size, int64_t units);

// The component's bytes as UTF-16 little-endian text with CR LF breaks, handed
// to `sink` a piece at a time so that a big text is never held twice: each
// line break (CR LF, lone CR, lone LF) becomes CR LF and every character its
// units, a lone surrogate its own.
using BytesSink = std::function<void(const char *bytes, int64_t size)>;
void forEachUtf16LePiece(const char *bytes, int64_t size, const BytesSink &sink);

} // namespace corvane
