#pragma once
// The text of the editable view as its editor component holds it: UTF-8 bytes
// with CR LF line breaks. The program counts columns in UTF-16 code units, so
// every position that crosses into the component is converted (by
// textcore/utf8.h); one byte is never taken for one character.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace corvane {

// The text with every CR LF, lone CR and lone LF made a CR LF.
QString withCrLfBreaks(const QString &text);

// The bytes the component stores for a text: its breaks made CR LF, then
// UTF-8. A lone surrogate becomes one '?' and so keeps its one column.
QByteArray editorBytesOf(const QString &text);

// The component's bytes as UTF-16 little-endian text with CR LF breaks, handed
// to `sink` a piece at a time so that a big text is never held twice: each
// line break (CR LF, lone CR, lone LF) becomes CR LF, and a byte that starts
// no valid sequence one U+FFFD, as the lenient decoding does.
using BytesSink = std::function<void(const char *bytes, int64_t size)>;
void forEachUtf16LePiece(const char *bytes, int64_t size, const BytesSink &sink);

} // namespace corvane
