#pragma once
// Internal to framework/events: C-locale number text pieces shared by Decimal and NumberFormat.

#include <locale>
#include <sstream>
#include <string>

namespace Tolvan::detail {

// A finite binary number rounded to `significantDigits` digits: value = 0.digits * 10^(exponent + 1).
struct ScientificText {
    bool negative = false;
    std::string digits; // significant digits, no point
    int exponent = 0;   // of the first digit
};
ScientificText ToScientific(double value, int significantDigits);

// digits with the point placed for `exponent`, in plain (not exponential) notation: "0.00123", "1200".
std::string PlainNotation(const ScientificText& number);

// Reads a C-locale number text; 0 when it is not one.
template <class F> F ReadNumber(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    F value = 0;
    in >> value;
    return value;
}

} // namespace Tolvan::detail
