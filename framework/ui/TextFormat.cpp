/*
 * Shortens numbers by scanning the units from largest to smallest, scaling by the first one the
 * value reaches, and passing the result to the culture's number formatting. The ready-made formats
 * and unit lists are function-local statics, built on first use and kept for the rest of the
 * process, so references to them stay valid.
 */
#include "framework/ui/TextFormat.h"

#include "platform/culture/Culture.h"

#include <cmath>

namespace Tolvan {

TextFormat::TextFormat(std::vector<Unit> argUnits, int argPrecision, bool argIsCeil)
    : m_arrUnits(std::move(argUnits)), m_iPrecision(argPrecision), m_bCeil(argIsCeil) {}

std::string TextFormat::ToString(double argValue) const {
    const double p = std::pow(10.0, m_iPrecision);
    for (auto unit = m_arrUnits.rbegin(); unit != m_arrUnits.rend(); ++unit) {
        // Written as a negated comparison so that NaN matches no unit and falls through to the
        // plain text.
        if (!(unit->size <= argValue))
            continue;
        if (unit->size == 1.0)
            break;
        const double scaled = p * argValue / unit->size;
        // Cuts at the wanted digit by rounding the scaled value: 1234567 at precision 2 gives
        // 123.4567, floor 123, then 1.23 and "M". The unit is already fixed here, so rounding
        // 999999 up gives 1000 with "K", not 1 with "M".
        const double r = m_bCeil ? std::ceil(scaled) : std::floor(scaled);
        return ToStringWithComma(r / p, m_iPrecision) + unit->text;
    }
    return ToStringWithComma(argValue, m_iPrecision);
}

std::string TextFormat::ToStringWithComma(double argValue, int argPrecision) {
    if (std::trunc(argValue) == argValue)
        return Platform::Culture::FormatFixed(argValue, 0);
    // Rounded to the precision, then trailing zeros and a bare decimal mark dropped.
    return Platform::Culture::FormatUpTo(argValue, argPrecision);
}

const std::vector<TextFormat::Unit>& TextFormat::englishShortUnits() {
    static const std::vector<Unit> units{
        {1e3, "K"}, {1e6, "M"}, {1e9, "B"}, {1e12, "Trillion"}, {1e15, "Quadrillion"}};
    return units;
}

const std::vector<TextFormat::Unit>& TextFormat::englishUnits() {
    static const std::vector<Unit> units{{1e6, "M"}, {1e12, "Trillion"}};
    return units;
}

const std::vector<TextFormat::Unit>& TextFormat::koreanUnits() {
    static const std::vector<Unit> units{{1e4, "만"}, {1e8, "억"}, {1e12, "조"}, {1e16, "경"}};
    return units;
}

const TextFormat& TextFormat::EnglishShort() {
    static const TextFormat format(englishShortUnits(), 2, false);
    return format;
}

const TextFormat& TextFormat::English() {
    static const TextFormat format(englishUnits(), 2, false);
    return format;
}

const TextFormat& TextFormat::EnglishNoFloat() {
    static const TextFormat format(englishUnits(), 0, false);
    return format;
}

const TextFormat& TextFormat::Korean() {
    static const TextFormat format(koreanUnits(), 1, false);
    return format;
}

} // namespace Tolvan
