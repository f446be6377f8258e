/*
 * Converts between file bytes and UTF-16 text. decodeFile looks for a mark first, steps over it
 * and decodes the rest by it; without one it tries strict UTF-8 and falls back to Windows-1252.
 * The encoding and code page it returns are what encodeText needs to write the text back, and
 * markOf supplies the mark that encodeText leaves out.
 */
#include "textcore/textencoding.h"

#include "textcore/utf8.h"

#include <QtEndian>

namespace corvane {

EncodingMark detectEncoding(const char *data, int64_t size)
{
    // Plain char may be signed, and a byte such as 0xFF would then compare as -1 and match no
    // mark.
    const auto *b = reinterpret_cast<const unsigned char *>(data);
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return {SaveEncoding::Utf16LE, 2};
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return {SaveEncoding::Utf16BE, 2};
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return {SaveEncoding::Utf8, 3};
    return {SaveEncoding::Ansi, 0};
}

QByteArray markOf(SaveEncoding encoding)
{
    switch (encoding) {
    case SaveEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case SaveEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case SaveEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case SaveEncoding::Ansi: break;
    }
    return {};
}

QString decodeText(const char *data, int64_t size, SaveEncoding encoding, AnsiCodePage codePage)
{
    if (encoding == SaveEncoding::Ansi && codePage == AnsiCodePage::Windows1252)
        return decodeWindows1252(data, size);
    if (encoding == SaveEncoding::Utf8)
        return decodeUtf8KeepingBytes(data, size);
    // An invalid byte becomes U+FFFD here, whereas the branch above keeps it as a Windows-1252
    // character.
    if (encoding == SaveEncoding::Ansi)
        return decodeUtf8Lenient(data, size);
    const int64_t units = size / 2;
    QString text;
    // An odd size needs one unit more: 5 bytes give 2 whole units and a third for the leftover
    // byte.
    text.resize(units + (size % 2));
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (int64_t i = 0; i < units; ++i) {
        const char *u = data + 2 * i;
        out[i] = encoding == SaveEncoding::Utf16LE ? qFromLittleEndian<char16_t>(u) : qFromBigEndian<char16_t>(u);
    }
    if (size % 2)
        out[units] = 0xFFFD;
    return text;
}

DecodedFile decodeFile(const char *data, int64_t size)
{
    DecodedFile file;
    const EncodingMark mark = detectEncoding(data, size);
    file.encoding = mark.encoding;
    file.markLength = mark.markLength;
    data += mark.markLength;
    size -= mark.markLength;
    if (mark.encoding != SaveEncoding::Ansi) {
        file.text = decodeText(data, size, mark.encoding, AnsiCodePage::Utf8);
        return file;
    }
    // One pass for a file of valid UTF-8; any other is read again in the
    // single-byte code page.
    file.text = decodeValidUtf8(data, size);
    // Null is how decodeValidUtf8 reports an invalid byte, since valid input of one byte or more
    // yields at least one unit. The size test keeps an empty file at UTF-8.
    if (file.text.isNull() && size > 0) {
        file.codePage = AnsiCodePage::Windows1252;
        file.text = decodeWindows1252(data, size);
    }
    return file;
}

QByteArray encodeText(const QString &text, SaveEncoding encoding, AnsiCodePage codePage)
{
    switch (encoding) {
    case SaveEncoding::Ansi:
        if (codePage == AnsiCodePage::Windows1252)
            return encodeWindows1252(text);
        return text.toUtf8();
    case SaveEncoding::Utf8:
        return text.toUtf8();
    case SaveEncoding::Utf16LE:
    case SaveEncoding::Utf16BE: {
        QByteArray bytes;
        bytes.resize(text.size() * 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            // Units are written singly, surrogates included: U+0041 gives 41 00 in little-endian
            // and 00 41 in big-endian.
            if (encoding == SaveEncoding::Utf16LE)
                qToLittleEndian(u, bytes.data() + 2 * i);
            else
                qToBigEndian(u, bytes.data() + 2 * i);
        }
        return bytes;
    }
    }
    return {};
}

} // namespace corvane
