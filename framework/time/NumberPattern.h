#pragma once
// A number pattern of a duration unit, such as "00:" or " 0.#s": a run of digit placeholders
// with literal text around it. In the run, each "0" before the point is a digit always written
// (so "00" writes 5 as 05), a "0" after it a decimal always written, a "#" after it a decimal
// written only when it is not a trailing zero. Every character outside the run is copied as it
// stands, a later "0" included. The digits are ASCII; the point is written as the current
// culture's decimal mark. Values are rounded half away from zero to the decimals the run allows.

#include <string>
#include <string_view>

namespace Tolvan {

class NumberPattern {
public:
    // Decimals beyond this many are ignored.
    static constexpr int MaxDecimals = 15;

    NumberPattern() = default;
    explicit NumberPattern(std::string_view pattern);

    // Appends `value` written by the pattern to `out`. A negative value gets a leading "-"; a
    // pattern without placeholders writes only its text. Allocates only when `out` must grow.
    void Append(double value, std::string& out) const;

private:
    std::string m_szPrefix;
    std::string m_szSuffix;
    bool m_bHasDigits = false;
    int m_iMinIntegerDigits = 0;
    int m_iMinDecimals = 0;
    int m_iMaxDecimals = 0;
};

} // namespace Tolvan
