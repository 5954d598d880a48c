/*
 * Turns bools, UTF-16 units, floating values and decimals into text. Floating values go through
 * Shortest, which builds a C-locale text from split digits and exponent, and then through
 * Localize, which puts the culture's marks in. Decimals take only the second step; bools and
 * characters take neither.
 */
#include "framework/events/NumberFormat.h"

#include "framework/events/NumberText.h"
#include "platform/culture/Culture.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace Tolvan::NumberFormat {

namespace {

// Shortest round-trip digits, then fixed notation for exponents -4..14 and "d.ddE+XX" beyond.
template <class F> std::string Shortest(F value, int maxDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // -0.0 compares equal to 0, so only the sign bit tells them apart.
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    detail::ScientificText number;
    // Tries one digit, then two, and stops at the first text that reads back equal. Reading back
    // as F matters: 0.1f stops at "1e-1", though as a double it would need more digits.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        number = detail::ToScientific(value, digits);
        std::string text = number.negative ? "-" : "";
        text += number.digits.substr(0, 1);
        if (number.digits.size() > 1)
            text += "." + number.digits.substr(1);
        text += "e" + std::to_string(number.exponent);
        if (detail::ReadNumber<F>(text) == value)
            break;
    }
    std::string& digits = number.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // 1e14 is written out as "100000000000000", 1e15 becomes "1E+15" and 0.00001 becomes "1E-05".
    if (number.exponent >= -4 && number.exponent < 15)
        return detail::PlainNotation(number);
    std::string text = number.negative ? "-" : "";
    text += digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    const int magnitude = number.exponent < 0 ? -number.exponent : number.exponent;
    text += number.exponent < 0 ? "E-" : "E+";
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

} // namespace

std::string Localize(std::string invariantText) {
    // The mantissa of "1.5E+20" takes the culture's marks; the exponent stays as written. Words
    // ("NaN", "Infinity") have no digits to localise and stay as they are.
    const std::size_t exponent = invariantText.find('E');
    // Without an 'E' the position is npos and the mantissa is the whole text.
    const std::string_view mantissa = std::string_view(invariantText).substr(0, exponent);
    // Steps over the sign so that "-Infinity" is also recognised as a word.
    const std::size_t firstDigit = !mantissa.empty() && mantissa[0] == '-' ? 1 : 0;
    if (firstDigit >= mantissa.size() || mantissa[firstDigit] < '0' || mantissa[firstDigit] > '9')
        return invariantText; // ICU would read "Infinity" as a number and write its own word
    const std::optional<std::string> localized = Platform::Culture::FormatDecimal(mantissa, false);
    if (!localized)
        return invariantText;
    if (exponent == std::string::npos)
        return *localized;
    return *localized + invariantText.substr(exponent);
}

std::string Format(bool value) { return value ? "True" : "False"; }

std::string Format(char16_t value) {
    // A surrogate half has no UTF-8 form of its own, and one char16_t cannot hold a pair.
    const std::uint32_t code = (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes cover the rest, up to 0xFFFF: 0x20AC gives E2 82 AC.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// 9 digits for float and 17 for double are enough for every finite value to read back unchanged.
std::string Format(float value) { return Localize(Shortest(value, 9)); }
std::string Format(double value) { return Localize(Shortest(value, 17)); }
std::string Format(const Decimal& value) { return Localize(value.ToString()); }

} // namespace Tolvan::NumberFormat
