/*
 * Checks formatGeneral, which writes a double with a limited number of significant digits, in
 * fixed or exponent form, against exact texts. The main table keeps one precision and walks along
 * the limits where the form changes or rounding carries over. The other tests vary the separator,
 * the precision and the exponent width.
 */
#include "platform/numfmt.h"

#include <gtest/gtest.h>

namespace {

using corvane::formatGeneral;

// The expected text is written with a point; trailing zeros are dropped, so 1000.0 stays "1000"
// but 5.0 never becomes "5.000".
struct FormatCase {
    double value;
    const char *text;
};

// Precision 4, exponent digits 4, as the size texts use them.
const FormatCase sizeTextCases[] = {
    {0.0, "0"},
    {1.0 / 1024, "0.0009766"},
    {1536.0 / 1024, "1.5"},
    {1047551.0 / 1024, "1023"},          // 1022.999..., rounded up to a whole value
    {1047552.0 / 1024 / 1024, "0.999"},
    {5242880.0 / 1024 / 1024, "5"},
    {1.0625, "1.063"},                    // exactly halfway: away from zero
    {1.0624999, "1.062"},
    {0.15, "0.15"},
    {-1.5, "-1.5"},
    {-0.0, "0"},
    {1000.0, "1000"},
    {9999.0, "9999"},
    {0.00001, "0.00001"},
    {0.0000099999, "0.00001"},            // rounds up into the fixed range
    {0.000009999, "9.999E-0006"},
    {123456.0, "1.235E+0005"},
    {10000.0, "1E+0004"},
    {9999.5, "1E+0004"},                  // rounding adds an integer digit
    {-123456.0, "-1.235E+0005"},
    {0.000001, "1E-0006"},
    {0.0000012345, "1.235E-0006"},        // stored a hair below the halfway point
    {1e300, "1E+0300"},
};

TEST(FormatGeneral, FourDigitsWithPoint)
{
    for (const FormatCase &c : sizeTextCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatGeneral(c.value, 4, 4, QLatin1Char('.')), QString::fromLatin1(c.text));
    }
}

TEST(FormatGeneral, UsesTheGivenSeparator)
{
    const QChar comma(QLatin1Char(','));
    EXPECT_EQ(formatGeneral(1.5, 4, 4, comma), QStringLiteral("1,5"));
    EXPECT_EQ(formatGeneral(1.0 / 1024, 4, 4, comma), QStringLiteral("0,0009766"));
    EXPECT_EQ(formatGeneral(123456.0, 4, 4, comma), QStringLiteral("1,235E+0005"));
    EXPECT_EQ(formatGeneral(5.0, 4, 4, comma), QStringLiteral("5"));
}

TEST(FormatGeneral, PrecisionAndExponentDigits)
{
    const QChar point(QLatin1Char('.'));
    // Six integer digits fit a precision of 6, so the number stays fixed; with 4, as above, the
    // same value turns to exponent form.
    EXPECT_EQ(formatGeneral(123456.0, 6, 4, point), QStringLiteral("123456"));
    EXPECT_EQ(formatGeneral(123456.0, 2, 2, point), QStringLiteral("1.2E+05"));
    // The exponent width is a minimum: 0 still shows the 5, and a width of 2 lets 300 keep its
    // three digits.
    EXPECT_EQ(formatGeneral(123456.0, 4, 0, point), QStringLiteral("1.235E+5"));
    EXPECT_EQ(formatGeneral(1e300, 4, 2, point), QStringLiteral("1E+300"));
    EXPECT_EQ(formatGeneral(2.0 / 3, 15, 4, point), QStringLiteral("0.666666666666667"));
}

} // namespace
