// The 8-bit code page of files without a mark: UTF-8 validity over chunks,
// and Windows-1252 with every byte one character and back.
#include "textcore/ansicodepage.h"

#include <QSet>

#include <gtest/gtest.h>
#include <random>

using corvane::AnsiCodePage;

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(char(c));
    return b;
}

// Validity of the bytes fed whole, and fed split at every point into two chunks.
void expectValidity(const QByteArray &data, bool valid)
{
    EXPECT_EQ(corvane::isValidUtf8(data.constData(), data.size()), valid) << data.toHex().constData();
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        corvane::Utf8Validator validator;
        validator.feed(data.constData(), cut);
        validator.feed(data.constData() + cut, data.size() - cut);
        EXPECT_EQ(validator.finish(), valid) << data.toHex().constData() << " cut at " << cut;
    }
}

} // namespace

TEST(Utf8Validity, StrictSequencesWholeAndSplitAcrossChunks)
{
    const struct {
        QByteArray data;
        bool valid;
    } cases[] = {
        {bytes({}), true},
        {QByteArray("plain ASCII text that is longer than one word of eight bytes\r\n"), true},
        {bytes({0xC3, 0xA9}), true},                   // e acute
        {bytes({0xE2, 0x82, 0xAC}), true},             // euro sign
        {bytes({0xF0, 0x9F, 0x98, 0x80}), true},       // outside the BMP
        {bytes({0xE2, 0x80, 0xA8}), true},             // line separator
        {bytes({0xE9}), false},                        // Latin-1 e acute
        {bytes({'c', 'a', 'f', 0xE9, ' '}), false},
        {bytes({0xC0, 0xAF}), false},                  // overlong
        {bytes({0xE0, 0x80, 0xAF}), false},            // overlong
        {bytes({0xED, 0xA0, 0x80}), false},            // surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), false},      // beyond U+10FFFF
        {bytes({0xC3}), false},                        // cut short at the end
        {bytes({0xE2, 0x82}), false},
        {bytes({0xC3, 'a'}), false},                   // continuation missing
        {bytes({0x80}), false},                        // lone continuation
        {bytes({0xF5, 0x80, 0x80, 0x80}), false},
    };
    for (const auto &c : cases)
        expectValidity(c.data, c.valid);
}

TEST(Utf8Validity, ManySmallChunksMatchTheWhole)
{
    std::mt19937 random(7);
    const QByteArray pieces[] = {QByteArray("abc"), bytes({0xC3, 0xA9}), bytes({0xE2, 0x82, 0xAC}),
                                 bytes({0xF0, 0x9F, 0x98, 0x80}), QByteArray("\r\n")};
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += pieces[random() % 5];
        const bool spoil = round % 2 == 1;
        if (spoil)
            text[qsizetype(random() % text.size())] = char(0xFF);
        corvane::Utf8Validator validator;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype n = std::min<qsizetype>(1 + random() % 5, text.size() - at);
            validator.feed(text.constData() + at, n);
            at += n;
        }
        EXPECT_EQ(validator.finish(), !spoil);
        EXPECT_EQ(validator.finish(), corvane::isValidUtf8(text.constData(), text.size()));
    }
}

TEST(AnsiCodePage, ValidUtf8IsReadAsUtf8AndAnythingElseAsWindows1252)
{
    const QByteArray utf8("caf\xC3\xA9");
    const QByteArray latin1("caf\xE9");
    EXPECT_EQ(corvane::chooseAnsiCodePage(utf8.constData(), utf8.size()), AnsiCodePage::Utf8);
    EXPECT_EQ(corvane::chooseAnsiCodePage(latin1.constData(), latin1.size()), AnsiCodePage::Windows1252);
    EXPECT_EQ(corvane::chooseAnsiCodePage("", 0), AnsiCodePage::Utf8);
}

TEST(Windows1252, EveryByteIsOneCharacterAndBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = corvane::decodeWindows1252(all.constData(), all.size());
    ASSERT_EQ(text.size(), 256);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256); // no two bytes alike
    EXPECT_EQ(corvane::encodeWindows1252(text), all);

    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));  // Latin-1 letters stay
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));  // euro sign
    EXPECT_EQ(text.at(0x92), QChar(0x2019));  // right single quotation mark
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(undefined), QChar(char16_t(undefined))); // the C1 control of the same number
}

TEST(Windows1252, UnitsOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(corvane::encodeWindows1252(QString::fromUtf8("a\xE2\x88\x9E" "b")), QByteArray("a?b"));
}
