#include "textcore/textencoding.h"

#include <QtEndian>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CORVANE_SSE2 1
#endif

namespace corvane {

EncodingMark detectEncoding(const char *data, int64_t size)
{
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

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Decodes UTF-8 into `out`, each invalid byte as U+FFFD; returns the end of
// what was written. With `stopAtInvalid` it gives up at the first invalid
// byte and returns nullptr.
char16_t *decodeUtf8Into(const unsigned char *p, const unsigned char *end, char16_t *o, bool stopAtInvalid,
                         bool *sawInvalid)
{
    while (p < end) {
        // ASCII runs sixteen bytes at a time.
#ifdef CORVANE_SSE2
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
            p += 16;
            o += 16;
        }
#endif
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & kHighBits)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = p[k];
            p += 8;
            o += 8;
        }
        if (p >= end)
            break;
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        const int n = utf8SequenceLength(p, end - p);
        if (n == 0) {
            if (stopAtInvalid)
                return nullptr;
            if (sawInvalid)
                *sawInvalid = true;
            *o++ = 0xFFFD;
            ++p;
        } else if (n == 2) {
            *o++ = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (n == 3) {
            *o++ = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t u = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
                | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
            p += 4;
        }
    }
    return o;
}

// Valid UTF-8 decoded, or a null string at the first invalid byte.
QString decodeUtf8Strict(const char *data, int64_t size)
{
    QString text;
    text.resize(size); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const char16_t *o = decodeUtf8Into(p, p + size, out, true, nullptr);
    if (!o)
        return QString();
    text.truncate(o - out);
    return text;
}

} // namespace

QString decodeUtf8Lenient(const char *data, int64_t size, bool *sawInvalid)
{
    if (sawInvalid)
        *sawInvalid = false;
    QString text;
    text.resize(size); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const char16_t *o = decodeUtf8Into(p, p + size, out, false, sawInvalid);
    text.truncate(o - out);
    return text;
}

QString decodeText(const char *data, int64_t size, SaveEncoding encoding, AnsiCodePage codePage)
{
    if (encoding == SaveEncoding::Ansi && codePage == AnsiCodePage::Windows1252)
        return decodeWindows1252(data, size);
    if (encoding == SaveEncoding::Utf8 || encoding == SaveEncoding::Ansi)
        return decodeUtf8Lenient(data, size);
    const int64_t units = size / 2;
    QString text;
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
    file.text = decodeUtf8Strict(data, size);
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
