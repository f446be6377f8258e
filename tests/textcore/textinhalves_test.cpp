// A file read and scanned in two halves at once finds what one pass over it
// finds: the same line starts, breaks, code page and notes of its units.
#include "textcore/linebreakscanner.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <cstring>

namespace {

using corvane::IndexedText;

IndexedText inHalves(const QByteArray &file)
{
    const auto readAt = [&file](char *buffer, int64_t count, int64_t offset) -> int64_t {
        const int64_t got = std::max<int64_t>(0, std::min<int64_t>(count, file.size() - offset));
        std::memcpy(buffer, file.constData() + offset, size_t(got));
        return got;
    };
    return corvane::indexTextInHalves(readAt, file.size(), 0);
}

void expectSame(const IndexedText &a, const IndexedText &b)
{
    ASSERT_EQ(a.index.size(), b.index.size());
    for (int64_t line = 0; line < a.index.size(); ++line)
        ASSERT_EQ(a.index.at(line), b.index.at(line)) << "line " << line;
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.mark.encoding, b.mark.encoding);
    EXPECT_EQ(a.codePage, b.codePage);
    EXPECT_EQ(a.validUtf8, b.validUtf8);
    EXPECT_EQ(a.seen.kind(), b.seen.kind());
    EXPECT_EQ(a.seen.lineSeparator, b.seen.lineSeparator);
}

// Units of valid UTF-8 before a byte offset, a character counted where its
// lead byte is (two for a four-byte one).
int64_t unitsBefore(const QByteArray &file, int64_t from, int64_t offset)
{
    int64_t units = 0;
    for (int64_t i = from; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(file[i]);
        units += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

TEST(TextInHalves, FindsWhatOnePassFinds)
{
    const QByteArray line = "a line of words \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 and more\r\n";
    QByteArray lines;
    while (lines.size() < 300000)
        lines += line;
    const QByteArray half = lines.left(150000);
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"CR LF lines", lines},
        {"after a UTF-8 mark", "\xEF\xBB\xBF" + lines},
        {"LF only", QByteArray(lines).replace("\r\n", "\n")},
        {"lone CRs with a line feed in the middle", QByteArray(half).replace("\r\n", "\r") + "\n" + half},
        {"a CR before the middle's line feed", half + "\r\r\n" + half},
        {"U+2028 around the middle", QByteArray(half).replace("\r\n", "\xE2\x80\xA8") + "\n\xE2\x80\xA8" + half},
        {"an invalid byte in the second half", half + "\n" + half + "\xFF" + half},
        {"an invalid byte in the first half", half + "\xFF" + half + "\n" + half},
        {"Windows-1252 and U+2028 alone", half + "\x85\n" + QByteArray(half).replace("\r\n", "\xE2\x80\xA8")},
        {"no line feed after the middle", QByteArray(lines).replace("\n", "\r")},
        {"a line feed last", half + half + "\n"},
        {"UTF-16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"ab\r\ncd\n"), 14).repeated(20000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const IndexedText halves = inHalves(c.file);
        const IndexedText whole = corvane::indexBytes(c.file.constData(), c.file.size());
        expectSame(halves, whole);
        if (halves.validUtf8) {
            for (const corvane::UnitSpot &note : halves.unitNotes)
                ASSERT_EQ(note.units, unitsBefore(c.file, halves.mark.markLength, note.bytes)) << note.bytes;
        }
    }
}

} // namespace
