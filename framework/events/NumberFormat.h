#pragma once
// Texts of numbers in the default number format. Every text is built in the C locale and then
// passed through Localize(), the one place that applies the current culture (Platform::Culture).

#include "framework/events/Decimal.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Tolvan::NumberFormat {

// Turns a C-locale number text ("-1234.5", "1.5E+20", "NaN") into the current culture's form,
// without group separators: "-1234,5" and "1,5E+20" where a comma marks decimals. Every digit is
// kept; the exponent and the words for non-numbers stay as written.
std::string Localize(std::string invariantText);

// "True" / "False".
std::string Format(bool value);
// The character itself, as UTF-8 (a lone surrogate becomes U+FFFD).
std::string Format(char16_t value);
// The shortest text that reads back as the same value: "0.1", "1E+20", "NaN", "-Infinity".
std::string Format(float value);
std::string Format(double value);
// Digits with the scale kept: "1.50".
std::string Format(const Decimal& value);

// Decimal digits with a leading '-' when negative.
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char16_t>)
std::string Format(I value) {
    if constexpr (std::is_signed_v<I>)
        return Localize(std::to_string(static_cast<long long>(value)));
    else
        return Localize(std::to_string(static_cast<unsigned long long>(value)));
}

} // namespace Tolvan::NumberFormat
