#pragma once
// Short texts of large numbers: the value divided by the largest unit it reaches, cut to a
// precision and followed by the unit's suffix ("1.23M", "1.2억"). Digits, group separators and
// the decimal mark follow the process's current culture (Platform::Culture).

#include <string>
#include <vector>

namespace Tolvan {

class TextFormat {
public:
    struct Unit {
        double size = 1.0;
        std::string text; // the suffix
    };

    // `argUnits` ascending by size; `argIsCeil` rounds up instead of down.
    explicit TextFormat(std::vector<Unit> argUnits, int argPrecision = 2, bool argIsCeil = false);

    // The value in the largest unit it reaches, or the plain value below the smallest unit (and
    // for a unit of size 1, and for negative values).
    std::string ToString(double argValue) const;
    // Grouped digits; a fraction only when the value has one, with at most `argPrecision`
    // digits and no trailing zeros ("1,234", "1.5").
    static std::string ToStringWithComma(double argValue, int argPrecision);

    static const std::vector<Unit>& englishShortUnits();
    static const std::vector<Unit>& englishUnits();
    static const std::vector<Unit>& koreanUnits();
    static const TextFormat& EnglishShort();
    static const TextFormat& English();
    static const TextFormat& EnglishNoFloat();
    static const TextFormat& Korean();

private:
    std::vector<Unit> m_arrUnits;
    int m_iPrecision = 2;
    bool m_bCeil = false;
};

} // namespace Tolvan
