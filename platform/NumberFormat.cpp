/*
 * Formats integers and doubles as text. A double is expanded to its exact decimal digits, rounded
 * half up in that digit string, stripped of trailing zeros, and then written in plain or exponent
 * notation depending on where its decimal point falls.
 */
#include "platform/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

QChar DecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

QString IntText(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

namespace {

// The exact decimal digits of |value| (no leading zeros) and the decimal
// exponent of the first digit: |value| = 0.d1d2d3... * 10^point.
struct ExactDigits {
    std::string digits;
    int point = 0;
};

// Expects a finite magnitude without a sign: the parsing relies on an 'e' being present and would
// take a minus for a digit.
ExactDigits exactDigits(double magnitude)
{
    // A double has at most 767 significant decimal digits; printing that many
    // in scientific form yields the exact value, which half-up rounding needs.
    char buffer[1024];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, 780);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    ExactDigits out;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            out.digits.push_back(text[i]);
    // Scientific form has one digit before the point and 0.d1d2... has none, hence the 1 added:
    // 1.5e+00 gives digits "15" and point 1.
    out.point = std::stoi(text.substr(e + 1)) + 1;
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    return out;
}

} // namespace

QString FormatGeneral(double value, int precision, int exponentDigits, QChar separator)
{
    precision = std::clamp(precision, 2, 18);
    exponentDigits = std::clamp(exponentDigits, 0, 4);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also catches negative zero, which therefore prints without a sign.
    if (value == 0.0)
        return QStringLiteral("0");

    ExactDigits exact = exactDigits(std::fabs(value));
    std::string digits = exact.digits;
    int x = exact.point;

    // Round half up to `precision` significant digits.
    if (static_cast<int>(digits.size()) > precision) {
        // Looking at the first dropped digit is enough because the digits are exact: 2.675 is
        // stored slightly below that value, so three digits give 2.67. The sign is not involved,
        // so negative halves round away from zero.
        const bool up = digits[static_cast<std::size_t>(precision)] >= '5';
        digits.resize(static_cast<std::size_t>(precision));
        if (up) {
            int i = precision - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            // The carry ran through all the digits: 9.996 at precision 3 turns "999" into "000",
            // then "100" with x going from 1 to 2, and prints as 10.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++x;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    const int count = static_cast<int>(digits.size());

    // At precision 3, 0.0001234 has x = -3 and prints as 0.000123, while 1234 has x = 4 and
    // becomes 1.23E3.
    if (x >= -3 && x <= precision) {
        if (x > 0) {
            // Puts back zeros that were stripped before the point: 1200 arrives as "12" with x =
            // 4.
            for (int i = 0; i < x; ++i)
                out += QLatin1Char(i < count ? digits[static_cast<std::size_t>(i)] : '0');
            if (count > x) {
                out += separator;
                out += QString::fromLatin1(digits.data() + x, count - x);
            }
        } else {
            out += QLatin1Char('0');
            out += separator;
            out += QString(-x, QLatin1Char('0'));
            out += QString::fromLatin1(digits.data(), count);
        }
        return out;
    }

    out += QLatin1Char(digits[0]);
    if (count > 1) {
        out += separator;
        out += QString::fromLatin1(digits.data() + 1, count - 1);
    }
    out += QLatin1Char('E');
    const int exponent = x - 1;
    if (exponent < 0)
        out += QLatin1Char('-');
    // exponentDigits is a minimum width, so longer exponents are not cut: with 2, an exponent of
    // -5 prints as E-05. A width of 0 acts like 1.
    out += QString::number(std::abs(exponent)).rightJustified(std::max(exponentDigits, 1), QLatin1Char('0'));
    return out;
}

QString FormatGeneral(double value, int precision, int exponentDigits)
{
    return FormatGeneral(value, precision, exponentDigits, DecimalSeparator());
}

} // namespace platform
