// The 8-bit code page of files without a mark: UTF-8 when every byte is
// valid UTF-8, else Windows-1252 with every byte one character and back.
#include "textcore/ansicodepage.h"

#include <QSet>

#include <gtest/gtest.h>

using corvane::AnsiCodePage;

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
