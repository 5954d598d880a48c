/*
 * Turns integers, doubles and decimal texts into number text by way of one form, a digit string
 * with the position of its point. The formatting functions fill a Digits from their input, those
 * for doubles then shorten it with RoundTo, and Write alone adds zeros, sign, group marks and
 * decimal mark. Rounding works on the decimal digits and not on the binary value, so 1.005 to two
 * places gives 1.01 although the double lies slightly below it. Nothing is kept between calls.
 */
#include "platform/culture/PlainNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Platform::PlainNumberText {

namespace {

// A decimal number as its digits (no leading zeros but for a lone "0") and how many of them
// stand before the point; may be negative or past the end (zeros implied).
struct Digits {
    // Kept apart from the digits, so a negative value that rounds to zero still carries it until
    // Write decides about the sign.
    bool negative = false;
    std::string digits;
    // The value is 0.digits times ten to this power: "15" with 1 is 1.5, "5" with -1 is 0.05, "3"
    // with 6 is 300000.
    int point = 0;
};

// The shortest %e text that reads back as `value` (a finite double), as digits.
Digits ShortestDigits(double value) {
    Digits out;
    // signbit also catches -0.0, which a comparison with zero would miss.
    out.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        out.digits = "0";
        out.point = 1;
        return out;
    }
    char text[40];
    // Seventeen significant digits bring any double back, so the loop ends with a text that reads
    // back the same; 0.1 already stops at "1e-01".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
        if (std::strtod(text, nullptr) == magnitude)
            break;
    }
    const std::string written(text);
    const std::size_t e = written.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (written[i] != '.')
            out.digits += written[i];
    // %e puts one digit before the point, so the point stands one past the exponent: 1024 is
    // "1.024e+03", giving "1024" and 4.
    out.point = std::atoi(written.c_str() + e + 1) + 1;
    return out;
}

// Rounds half away from zero to `fraction` digits after the point.
void RoundTo(Digits& d, int fraction) {
    // How many leading digits survive. 1.125 to two places is "1125" with point 1, so three stay,
    // the '5' after them rounds up and "112" becomes "113".
    const int keep = d.point + fraction;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The value is below a tenth of the last place kept, so it cannot round up: 0.004 to one place
    // has keep -1.
    if (keep < 0) {
        d.digits = "0";
        d.point = 1;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran off the front: 9.96 to one place goes from "99" over "00" to "100" with
        // point 2, which is 10.0. With keep 0 the loop never runs, and 0.5 to no places becomes
        // "1" here.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    // No digit was kept and none carried in, as for 0.4 to no places.
    if (d.digits.empty()) {
        d.digits = "0";
        d.point = 1;
    }
}

bool IsZero(const Digits& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// Writes `d` with at least `minFraction` and at most `maxFraction` fraction digits (trailing
// zeros beyond the minimum dropped).
std::string Write(const Digits& d, int minFraction, int maxFraction, const NumberMarks& marks, bool bGrouping,
                  bool signOfZero) {
    std::string whole;
    for (int i = 0; i < d.point; ++i)
        whole += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    // Drops leading zeros such as those of "007"; a point at or before the first digit leaves the
    // text empty, which becomes "0".
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    std::string fraction;
    for (int i = d.point; i < static_cast<int>(d.digits.size()) && static_cast<int>(fraction.size()) < maxFraction; ++i)
        fraction += i < 0 ? '0' : d.digits[static_cast<std::size_t>(i)]; // zeros before a negative point
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    while (static_cast<int>(fraction.size()) < minFraction)
        fraction += '0';
    std::string out;
    if (d.negative && (signOfZero || !IsZero(d)))
        out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A mark goes where a multiple of three digits remains: in "1234567" before the digits at
        // 1 and 4.
        if (bGrouping && i > 0 && (whole.size() - i) % 3 == 0)
            out += marks.group;
        out += whole[i];
    }
    if (!fraction.empty())
        out += marks.decimal + fraction;
    return out;
}

// Has to be asked before ShortestDigits, which relies on an exponent that the text of an infinity
// or NaN lacks.
std::optional<std::string> NonFinite(double value, const NumberMarks& marks) {
    if (std::isnan(value))
        return marks.notANumber;
    if (std::isinf(value))
        return std::string(value < 0 ? "-\xE2\x88\x9E" : "\xE2\x88\x9E"); // U+221E
    return std::nullopt;
}

int Clamp(int digits) { return digits < 0 ? 0 : digits > 15 ? 15 : digits; }

} // namespace

std::optional<NumberMarks> MarksFor(std::string_view tag) {
    const std::string_view language = tag.substr(0, tag.find_first_of("-_"));
    // Tested before the general "zh" case below, which would otherwise take these tags too.
    if (language == "zh" && (tag.find("TW") != std::string_view::npos || tag.find("Hant") != std::string_view::npos))
        return NumberMarks{".", ",", "\xE9\x9D\x9E\xE6\x95\xB8\xE5\x80\xBC"}; // 非數值
    if (language.empty() || language == "en" || language == "ko" || language == "ja" || language == "zh")
        return NumberMarks{".", ",", "NaN"};
    if (language == "de" || language == "es" || language == "it" || language == "nl" || language == "id")
        return NumberMarks{",", ".", "NaN"};
    return std::nullopt;
}

std::string Integer(std::int64_t value, const NumberMarks& marks, bool bGrouping) {
    Digits d;
    d.negative = value < 0;
    // The magnitude of INT64_MIN does not fit an int64: work in unsigned.
    std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    return Write(d, 0, 0, marks, bGrouping, false);
}

std::string Fixed(double value, int iFractionDigits, const NumberMarks& marks, bool bGrouping) {
    if (auto text = NonFinite(value, marks))
        return *text;
    const int fraction = Clamp(iFractionDigits);
    Digits d = ShortestDigits(value);
    RoundTo(d, fraction);
    return Write(d, fraction, fraction, marks, bGrouping, false);
}

std::string UpTo(double value, int iMaxFractionDigits, const NumberMarks& marks, bool bGrouping) {
    if (auto text = NonFinite(value, marks))
        return *text;
    const int fraction = Clamp(iMaxFractionDigits);
    Digits d = ShortestDigits(value);
    RoundTo(d, fraction);
    return Write(d, 0, fraction, marks, bGrouping, false);
}

// Never goes through a double, so digits beyond a double's precision survive. "1.50" becomes "150"
// with point 1 and written 2, and passing written as the minimum keeps the last zero.
std::optional<std::string> Decimal(std::string_view text, const NumberMarks& marks, bool bGrouping) {
    Digits d;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        d.negative = text[at++] == '-';
    int written = 0; // fraction digits as written
    bool any = false;
    bool afterPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            d.digits += c;
            any = true;
            if (afterPoint)
                ++written;
            else
                ++d.point;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!any)
        return std::nullopt;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E')
            return std::nullopt;
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            negativeExponent = text[at++] == '-';
        if (at >= text.size())
            return std::nullopt;
        long exponent = 0;
        for (; at < text.size(); ++at) {
            if (text[at] < '0' || text[at] > '9')
                return std::nullopt;
            // Stops growing here, so a long run of digits cannot overflow, yet the value stays
            // above the limit tested below.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[at] - '0');
        }
        if (exponent > 1000)
            return std::nullopt; // beyond what a game's number needs to show
        // The exponent only moves the point: "1.5e-3" goes from point 1 to -2, which leaves 2 + 2
        // = 4 fraction digits, 0.0015.
        d.point += static_cast<int>(negativeExponent ? -exponent : exponent);
    }
    const int fraction = static_cast<int>(d.digits.size()) - d.point;
    return Write(d, written, fraction > 0 ? fraction : 0, marks, bGrouping, true);
}

} // namespace Platform::PlainNumberText
