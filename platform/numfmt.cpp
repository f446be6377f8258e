#include "platform/numfmt.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace corvane {

namespace {

// A finite, non-zero value as significant decimal digits d1 d2 ... and an
// exponent such that |value| = 0.d1d2... * 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Rounds |value| to `precision` significant digits, half away from zero, on
// the shortest decimal text that reads back as the same double: 1.0625 gives
// 1.063 and 0.0000012345 gives 1.235 (its exact binary value lies a hair below
// 1.2345e-6, which would round down).
Decimal roundedDecimal(double value, int precision)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    std::string all = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : std::string());
    all.resize(std::max(all.size(), std::size_t(precision) + 1), '0');
    int exponent = std::stoi(text.substr(e + 1)) + 1;

    Decimal result;
    result.digits = all.substr(0, std::size_t(precision));
    if (all[std::size_t(precision)] >= '5') {
        int i = precision - 1;
        while (i >= 0 && result.digits[std::size_t(i)] == '9')
            result.digits[std::size_t(i--)] = '0';
        if (i >= 0) {
            ++result.digits[std::size_t(i)];
        } else {
            // 9.9995 -> 10.00: one more integer digit.
            result.digits.insert(result.digits.begin(), '1');
            result.digits.pop_back();
            ++exponent;
        }
    }
    const std::size_t last = result.digits.find_last_not_of('0');
    result.digits.erase(last + 1);
    result.exponent = exponent;
    return result;
}

QString fixedNotation(const Decimal &d, QChar separator)
{
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    const int length = int(digits.size());
    if (d.exponent <= 0)
        return QLatin1Char('0') + separator + QString(-d.exponent, QLatin1Char('0')) + digits;
    if (d.exponent >= length)
        return digits + QString(d.exponent - length, QLatin1Char('0'));
    return digits.left(d.exponent) + separator + digits.mid(d.exponent);
}

QString scientificNotation(const Decimal &d, QChar separator, int exponentDigits)
{
    QString text(QLatin1Char(d.digits[0]));
    if (d.digits.size() > 1)
        text += separator + QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
    const int exponent = d.exponent - 1;
    text += QLatin1Char('E');
    text += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0'));
    return text;
}

} // namespace

QString formatGeneral(double value, int precision, int digits, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    precision = qBound(1, precision, 18);

    const Decimal d = roundedDecimal(value, precision);
    // Fixed while the integer digits fit the precision and the rounded value
    // is at least 0.00001 (0.1 * 10^-4).
    const bool fixed = d.exponent <= precision && d.exponent >= -4;
    const QString text = fixed ? fixedNotation(d, decimalSeparator)
                               : scientificNotation(d, decimalSeparator, digits);
    return value < 0 ? QLatin1Char('-') + text : text;
}

QChar userDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

} // namespace corvane
