// Manual split at random points of random text, in every encoding the reading
// rule knows and every style of line break: the pieces, put together in
// order, give the file back byte for byte, and each piece is as large as the
// page announced before it was cut.
#include "manual_split_driver.h"

#include "platform/numfmt.h"
#include "support/temp_files.h"
#include "textcore/sizetext.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace test = corvane::test;
using corvane::TextPosition;

namespace {

// The numeric values feed the random seed in the test, so reordering or inserting enumerators
// changes the texts that a case is run on.
enum class Encoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, InvalidUtf8 };
enum class Breaks { CrLf, Lf, Cr, Mixed };

// Both overloads serve the failure output and, with other characters turned into underscores, the
// test names, so two values of one enum must not share a text.
const char *nameOf(Encoding e)
{
    switch (e) {
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Utf8WithMark: return "UTF-8 with mark";
    case Encoding::Utf16LE: return "UTF-16 LE";
    case Encoding::Utf16BE: return "UTF-16 BE";
    case Encoding::InvalidUtf8: return "bytes invalid as UTF-8";
    }
    return "";
}

const char *nameOf(Breaks b)
{
    switch (b) {
    case Breaks::CrLf: return "CR LF";
    case Breaks::Lf: return "LF";
    case Breaks::Cr: return "CR";
    case Breaks::Mixed: return "mixed";
    }
    return "";
}

// GoogleTest finds these by argument-dependent lookup, so they have to stay in the namespace of
// the enums.
void PrintTo(Encoding e, std::ostream *out) { *out << nameOf(e); }
void PrintTo(Breaks b, std::ostream *out) { *out << nameOf(b); }

// Writes the byte order mark, then each UTF-16 code unit as two bytes: U+20AC becomes AC 20 in
// little endian and 20 AC in big endian. A character outside the basic plane is two code units
// here, so it takes four bytes.
QByteArray utf16(const QString &text, bool little)
{
    QByteArray bytes(little ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        bytes.append(little ? lo : hi).append(little ? hi : lo);
    }
    return bytes;
}

// Lines of letters, accented and wide characters, characters outside the
// basic plane, tabs and NULs, joined by the breaks of the style, sometimes
// with a final break.
QByteArray randomFile(Encoding encoding, Breaks breaks, std::mt19937 &random)
{
    // The blank stands twice to be drawn twice as often. NUL is built from a QChar because a
    // string literal would end at it.
    static const QStringList pool{"a", "b", "x", "Z", "0", " ", " ", "\t", "\xC3\xA9", "\xC3\x9F", "\xE2\x82\xAC",
                                  "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", QString(QChar(0))};
    const bool unicode = encoding != Encoding::InvalidUtf8;
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QString text = "L"; // never a mark by chance
    const int lines = 1 + pick(30);
    for (int l = 0; l < lines; ++l) {
        const int length = pick(25);
        for (int i = 0; i < length; ++i)
            text += pool[pick(int(pool.size()))];
        // Only the last line draws here, and about half the time it goes without its break.
        if (l + 1 == lines && pick(2))
            break;
        switch (breaks) {
        case Breaks::CrLf: text += "\r\n"; break;
        case Breaks::Lf: text += "\n"; break;
        case Breaks::Cr: text += "\r"; break;
        case Breaks::Mixed: {
            const QStringList mixed{"\r\n", "\n", "\r", "\n\r", QString(QChar(0x2028)), QString(QChar(0x2028)) + "\r\n"};
            // The last two entries hold U+2028 and are drawn only for the encodings that stay
            // valid Unicode.
            text += mixed[pick(unicode ? 6 : 4)];
        }
        }
    }
    switch (encoding) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8WithMark: return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Utf16LE: return utf16(text, true);
    case Encoding::Utf16BE: return utf16(text, false);
    case Encoding::InvalidUtf8: {
        // Bytes that start no valid sequence, also inside characters.
        static const QByteArrayList invalid{"\xFF", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"};
        QByteArray bytes = text.toUtf8();
        // The bound is drawn anew on each pass: the first pass is certain to run and there are at
        // most ten. Insertion starts at index 1, so the leading "L" stays the first byte.
        for (int i = 0; i < 1 + pick(10); ++i)
            bytes.insert(1 + pick(int(bytes.size())), invalid[pick(int(invalid.size()))]);
        return bytes;
    }
    }
    return {};
}

// The order of the members matters: the form is built on the dialogs, and the driver keeps
// references to both.
struct ManualSplitRoundTrip : ::testing::TestWithParam<std::tuple<Encoding, Breaks>> {
    test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(dialogs);
    test::ManualSplitDriver page{*form, dialogs};
    test::TempFolder dir;

    void SetUp() override
    {
        // Clicks go to positions drawn in the view, so the window must have a size and be exposed
        // before the page is used.
        form->resize(1200, 800);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        page.show();
    }
};

TEST_P(ManualSplitRoundTrip, PiecesCutAtRandomPointsGiveTheFileBack)
{
    const auto [encoding, breaks] = GetParam();
    // Each combination has its own fixed seed, for example 22 for UTF-16 LE with CR, so a failing
    // case can be run again with the same draws.
    std::mt19937 random(unsigned(encoding) * 10 + unsigned(breaks));
    int piecesCut = 0; // at clicked points
    for (int run = 0; run < 3; ++run) {
        const QByteArray file = randomFile(encoding, breaks, random);
        // The whole file goes into the trace in hex, so a failure shows the input that caused it.
        SCOPED_TRACE("run " + std::to_string(run) + ": " + file.toHex().toStdString());
        const QString source = dir.write(QStringLiteral("text%1.txt").arg(run), file);
        page.open(source);

        QByteArray joined;
        // Six attempts, not six pieces: a skipped click uses one up. A cut that leaves no lines
        // ends the loop early.
        for (int cut = 0; cut < 6 && page.view().lineCount() > 0; ++cut) {
            const int64_t line = std::uniform_int_distribution<int64_t>(1, page.view().lineCount())(random);
            // Reaches two columns past the last character, so a line of length 5 gives 1 to 7 and
            // clicks beyond the line's end are tried too.
            const int64_t column =
                std::uniform_int_distribution<int64_t>(1, page.view().lineLength(line) + 2)(random);
            if (!page.clickAt({column, line}) || !page.view().selAvail())
                continue;
            const QString announced = form->Label1->text();
            const QString piece = dir.file(QStringLiteral("piece%1_%2").arg(run).arg(cut));
            page.cut(piece);
            // The size is taken from the piece on disk, so the label is checked against what was
            // really written.
            const QByteArray bytes = test::readAll(piece);
            EXPECT_EQ(announced, corvane::sizeText("Selected: ", bytes.size(), corvane::userDecimalSeparator()));
            joined += bytes;
            ++piecesCut;
            // The offset counts bytes of the source, so after pieces of 40 and 25 bytes it must be
            // 65.
            EXPECT_EQ(form->SplitOffset, joined.size());
        }
        const QString last = dir.file(QStringLiteral("last%1").arg(run));
        // The random cuts may have used up the text, and then there is no rest to save.
        if (!page.view().textIsEmpty()) {
            page.cutTheRest(last);
            joined += test::readAll(last);
        }
        EXPECT_TRUE(joined == file) << "joined " << joined.size() << " of " << file.size() << " bytes: "
                                    << joined.toHex().toStdString();
        EXPECT_TRUE(dialogs.failureReports.isEmpty());
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messageTexts().join("; ").toStdString();
    // Skipped clicks fail nothing by themselves, so this floor, out of 18 attempts, keeps the test
    // from passing with hardly a cut made.
    EXPECT_GE(piecesCut, 6);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEncodingAndBreak, ManualSplitRoundTrip,
    ::testing::Combine(::testing::Values(Encoding::Utf8, Encoding::Utf8WithMark, Encoding::Utf16LE, Encoding::Utf16BE,
                                         Encoding::InvalidUtf8),
                       ::testing::Values(Breaks::CrLf, Breaks::Lf, Breaks::Cr, Breaks::Mixed)),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in these names: "UTF-8 with
        // mark" and "CR LF" give UTF_8_with_mark_CR_LF.
        std::string name = std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
        for (char &c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
