// Number texts: plain decimal integers and the "general" real format with a
// given number of significant digits and exponent digits.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

namespace platform {

// The user's decimal separator, "." where the locale gives none.
QChar DecimalSeparator();

// Decimal integer: "-" for negatives, no grouping, no leading zeros.
QString IntText(std::int64_t value);

// General format: rounded half up to `precision` significant digits
// (clamped to 2..18), trailing zeros dropped, fixed notation while the
// number of integer digits x satisfies -3 <= x <= precision, otherwise
// scientific with at least `exponentDigits` (0..4, at least one) exponent digits.
QString FormatGeneral(double value, int precision, int exponentDigits, QChar separator);
QString FormatGeneral(double value, int precision, int exponentDigits);

// The default number text: 15 significant digits, no minimum exponent width.
inline QString FloatText(double value) { return FormatGeneral(value, 15, 0); }

} // namespace platform
