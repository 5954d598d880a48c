/*
 * Splits a finite double into sign, digits and decimal exponent, and joins such pieces into plain
 * notation.
 */
#include "framework/events/NumberText.h"

#include <cstdlib>

namespace Tolvan::detail {

ScientificText ToScientific(double value, int significantDigits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Precision counts the digits after the point, hence one less: 12345 at 3 digits gives
    // "1.23e+04".
    out.precision(significantDigits - 1);
    out << std::scientific << value; // "-1.2345e+02"
    const std::string text = out.str();
    const std::size_t e = text.find('e');
    ScientificText number;
    number.exponent = std::atoi(text.c_str() + e + 1);
    // Stops before the 'e', so the minus in "1.2e-05" does not mark the number negative.
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] == '-')
            number.negative = true;
        else if (text[i] >= '0' && text[i] <= '9')
            number.digits += text[i];
    }
    return number;
}

std::string PlainNotation(const ScientificText& number) {
    const std::string& digits = number.digits;
    // Count of digits before the point. For "123", exponent -3 gives "0.00123", 0 gives "1.23" and
    // 4 gives "12300".
    const int pointAt = number.exponent + 1;
    std::string text = number.negative ? "-" : "";
    if (pointAt <= 0)
        text += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    else if (pointAt >= static_cast<int>(digits.size()))
        text += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    else
        text += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." + digits.substr(static_cast<std::size_t>(pointAt));
    return text;
}

} // namespace Tolvan::detail
