#pragma once
// The general number format: at most `precision` significant digits, fixed
// notation while the integer digits fit in the precision and the value is at
// least 0.00001, scientific otherwise (exponent with at least `digits` digits);
// trailing zeros dropped, no decimal separator for a whole value.
#include <QChar>
#include <QString>

namespace corvane {

QString formatGeneral(double value, int precision, int digits, QChar decimalSeparator);

// The decimal separator of the user's regional settings.
QChar userDecimalSeparator();

} // namespace corvane
