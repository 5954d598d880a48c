/*
 * Builds CLI11 validators whose function returns an empty text to accept a value and a sentence to
 * refuse it. Both parse to the end of the text, so "12x" is refused by either.
 */
#include "app/NumberOption.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Zibber::App {

namespace {

std::string Refusal(const std::string& expected, const std::string& given) {
    return "expected " + expected + ", not \"" + given + "\"";
}

} // namespace

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, expected](std::string& text) -> std::string {
            std::int64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused, and
            // a number too large for 64 bits sets `error`.
            if (text.empty() || error != std::errc{} || stop != end || value < min || value > max)
                return Refusal(expected, text);
            return {};
        },
        expected);
}

CLI::Validator DecimalNumber() {
    const std::string expected = "a number";
    return CLI::Validator(
        [expected](std::string& text) -> std::string {
            char* stop = nullptr;
            const double value = std::strtod(text.c_str(), &stop);
            // strtod reads "inf" and "nan" as numbers and turns 1e999 into infinity, which is why
            // isfinite is needed.
            if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(value))
                return Refusal(expected, text);
            return {};
        },
        expected);
}

} // namespace Zibber::App
