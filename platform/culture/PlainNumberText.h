#pragma once
// Number texts written digit by digit, without ICU, for the cultures whose marks it knows: the
// culture's browser form is built on it, and natively it is held to ICU's answers by its test.
// The rules are Culture's: groups of three at every group, rounding half away from zero on the
// shortest decimal text that reads back as the same double, no minus sign on a value that rounds
// to zero. Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The marks of a culture's numbers, UTF-8.
struct NumberMarks {
    std::string decimal = ".";
    std::string group = ",";
    std::string notANumber = "NaN";
};

namespace PlainNumberText {

// The marks of a BCP 47 tag's language ("ko-KR", "de"), nullopt for a language it does not know.
// The game's five languages (en, ko, ja, zh-Hans, zh-Hant) and the invariant culture ("") write
// "1,234.5"; traditional Chinese writes a NaN as "非數值".
std::optional<NumberMarks> MarksFor(std::string_view tag);

std::string Integer(std::int64_t value, const NumberMarks& marks, bool bGrouping);
// Exactly `iFractionDigits` (clamped to 0..15) fraction digits.
std::string Fixed(double value, int iFractionDigits, const NumberMarks& marks, bool bGrouping);
// At most `iMaxFractionDigits` (clamped to 0..15) fraction digits, trailing zeros dropped.
std::string UpTo(double value, int iMaxFractionDigits, const NumberMarks& marks, bool bGrouping);
// A plain decimal text ("-1234.5", "1.50", "3e5") with every digit and the sign kept; nullopt
// when it is not a number.
std::optional<std::string> Decimal(std::string_view decimalText, const NumberMarks& marks, bool bGrouping);

} // namespace PlainNumberText

} // namespace Platform
