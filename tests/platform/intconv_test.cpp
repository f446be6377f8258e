/*
 * Checks the strict and the lenient conversion of text to a 32-bit integer against shared tables.
 * StrToInt throws on bad text, while TryStrToInt returns false and leaves the digits read so far
 * in its output. Every row goes through both forms, so they must agree on what is valid.
 */
#include "platform/intconv.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

using corvane::StrToInt;
using corvane::TryStrToInt;

struct ValidCase {
    const char *text;
    int32_t value;
};

// Leading zeros do not mean octal: "007" is 7. Hexadecimal fills all 32 bits and wraps into the
// sign, so "$FFFFFFFF" is -1 and "-$FFFFFFFF" negates that to 1.
const ValidCase validCases[] = {
    {"0", 0},
    {"700", 700},
    {"007", 7},
    {"+12", 12},
    {"-12", -12},
    {"   12", 12},
    {"\t\r\n12", 12},
    {" -12", -12},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"$1F", 31},
    {"$ff", 255},
    {"x10", 16},
    {"X10", 16},
    {"0x10", 16},
    {"0XaB", 171},
    {"-$10", -16},
    {"+0x10", 16},
    {" $7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"$000000001", 1},
    {"-$FFFFFFFF", 1},
};

TEST(IntConv, AcceptsTheNumberSyntax)
{
    for (const ValidCase &c : validCases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(StrToInt(text), c.value);
        // No row expects 12345, so an output that was never written shows up as a mismatch.
        int32_t value = 12345;
        EXPECT_TRUE(TryStrToInt(text, value));
        EXPECT_EQ(value, c.value);
    }
}

// What the lenient form leaves behind: the digits read before the first
// rejected character, without the sign. On overflow, the digits before the
// one that would leave the 32-bit range.
struct InvalidCase {
    const char *text;
    int32_t partial;
};

// For "2147483648" the first nine digits give 214748364; taking the 8 would pass 2147483647, so it
// stays out. In hexadecimal, eight digits F already give -1 and the ninth is refused.
const InvalidCase invalidCases[] = {
    {"", 0},
    {"   ", 0},
    {"+", 0},
    {"-", 0},
    {"$", 0},
    {"x", 0},
    {"0x", 0},
    {"0X", 0},
    {"-0x", 0},
    {"12abc", 12},
    {"-5x", 5},
    {"12 ", 12},
    {"1 2", 1},
    {"- 5", 0},
    {"+-5", 0},
    {"1.5", 1},
    {"1e3", 1},
    {"Go To Line ...", 0},
    {"$1G", 1},
    {"$-1", 0},
    {"0x1F ", 31},
    {"2147483648", 214748364},
    {"-2147483649", 214748364},
    {"99999999999", 999999999},
    {"$100000000", 0x10000000},
    {"$FFFFFFFFF", -1},
};

TEST(IntConv, RejectsOtherTextAndKeepsTheDigitsRead)
{
    for (const InvalidCase &c : invalidCases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        int32_t value = 12345;
        EXPECT_FALSE(TryStrToInt(text, value));
        EXPECT_EQ(value, c.partial);
        EXPECT_THROW(StrToInt(text), corvane::Error);
    }
}

TEST(IntConv, ErrorQuotesTheTextAsTyped)
{
    for (const char *typed : {" 12abc ", "", "-"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromLatin1(typed);
        const QString expected = QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value");
        EXPECT_EQ(corvane::invalidIntegerMessage(text), expected);
        try {
            StrToInt(text);
            // Without this, a call that throws nothing would skip the catch block and pass.
            ADD_FAILURE() << "no error raised";
        } catch (const corvane::Error &error) {
            EXPECT_EQ(error.message(), expected);
        }
    }
}

TEST(IntConv, OnlyAsciiDigitsCount)
{
    // Fullwidth and Arabic-Indic digits are not digits of the number syntax.
    int32_t value = 0;
    EXPECT_FALSE(TryStrToInt(QString(QChar(0xFF11)), value));
    EXPECT_FALSE(TryStrToInt(QStringLiteral("1") + QChar(0x0662), value));
    // The ASCII 1 was taken before the Arabic-Indic digit stopped the reading.
    EXPECT_EQ(value, 1);
}

} // namespace
