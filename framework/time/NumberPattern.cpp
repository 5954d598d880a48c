#include "framework/time/NumberPattern.h"

#include "platform/culture/Culture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolvan {

NumberPattern::NumberPattern(std::string_view pattern) {
    const std::size_t start = pattern.find_first_of("0#");
    if (start == std::string_view::npos) {
        m_szPrefix = pattern;
        return;
    }
    m_bHasDigits = true;
    std::size_t end = start;
    bool afterPoint = false;
    for (; end < pattern.size(); ++end) {
        const char c = pattern[end];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c == '0') {
            ++(afterPoint ? m_iMinDecimals : m_iMinIntegerDigits);
            if (afterPoint)
                ++m_iMaxDecimals;
        } else if (c == '#') {
            if (afterPoint)
                ++m_iMaxDecimals;
        } else {
            break;
        }
    }
    m_iMaxDecimals = std::min(m_iMaxDecimals, MaxDecimals);
    m_iMinDecimals = std::min(m_iMinDecimals, m_iMaxDecimals);
    m_szPrefix = pattern.substr(0, start);
    m_szSuffix = pattern.substr(end);
}

void NumberPattern::Append(double value, std::string& out) const {
    out += m_szPrefix;
    if (m_bHasDigits) {
        if (std::isnan(value)) {
            out += "NaN";
        } else if (std::isinf(value)) {
            out += value < 0 ? "-\u221E" : "\u221E";
        } else {
            // The value scaled to whole units of the last decimal, rounded; std::round rounds
            // halves away from zero. A value too large to scale has no decimals a double holds:
            // it is written whole. Its digits fit the buffer at any double's magnitude.
            int shift = m_iMaxDecimals;
            double scaled = std::round(std::fabs(value) * std::pow(10.0, shift));
            if (!std::isfinite(scaled)) {
                shift = 0;
                scaled = std::round(std::fabs(value));
            }
            char digits[400];
            int length = std::snprintf(digits, sizeof digits, "%.0f", scaled);
            length = std::clamp(length, 0, static_cast<int>(sizeof digits) - 1);
            const std::string_view all(digits, static_cast<std::size_t>(length));
            // Split off the decimals, with the zeros a small value lacks in front of them, and
            // drop the trailing zeros of the optional ones.
            const std::size_t decimals = static_cast<std::size_t>(shift);
            const std::size_t wholeLength = all.size() > decimals ? all.size() - decimals : 0;
            const std::string_view whole = all.substr(0, wholeLength);
            char fraction[MaxDecimals];
            const std::size_t missing = decimals - (all.size() - wholeLength);
            for (std::size_t i = 0; i < static_cast<std::size_t>(m_iMaxDecimals); ++i)
                fraction[i] = i < missing || i >= decimals ? '0' : all[wholeLength + i - missing];
            std::size_t kept = static_cast<std::size_t>(m_iMaxDecimals);
            while (kept > static_cast<std::size_t>(m_iMinDecimals) && fraction[kept - 1] == '0')
                --kept;
            if (value < 0 && scaled != 0.0)
                out.insert(out.size() - m_szPrefix.size(), 1, '-');
            const bool wholeIsZero = whole.empty() || whole == "0";
            const std::size_t wholeDigits = wholeIsZero ? 0 : whole.size();
            const std::size_t minWhole = static_cast<std::size_t>(m_iMinIntegerDigits);
            if (wholeDigits < minWhole)
                out.append(minWhole - wholeDigits, '0');
            if (!wholeIsZero)
                out += whole;
            if (kept > 0) {
                out += Platform::Culture::DecimalSeparator();
                out.append(fraction, kept);
            }
        }
    }
    out += m_szSuffix;
}

} // namespace Tolvan
