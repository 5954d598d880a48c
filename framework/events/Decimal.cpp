/*
 * Implements a decimal number as a 96-bit whole magnitude, a sign and a scale, its value being the
 * magnitude divided by 10^scale. Sums are worked out in Wide, which has room for scaling up, and
 * come back through Reduce, which rounds them to fit or gives nullopt on overflow. Floating-point
 * values enter and leave as decimal text, through Parse and ToString. A zero may carry a sign,
 * which comparison and ToString ignore.
 */
#include "framework/events/Decimal.h"

#include "framework/events/NumberText.h"

#include <array>
#include <cmath>

namespace Tolvan {

namespace {

// An unsigned 256-bit integer in 32-bit limbs, least significant first: wide enough for a 96-bit
// mantissa scaled by 10^28 and for the sum of two of them.
struct Wide {
    // Zeroed, because Of fills only the lowest three limbs.
    std::array<std::uint32_t, 8> limb{};

    static Wide Of(const Decimal& d) {
        Wide w;
        w.limb[0] = d.lo();
        w.limb[1] = d.mid();
        w.limb[2] = d.hi();
        return w;
    }
    bool IsZero() const {
        for (std::uint32_t l : limb)
            if (l != 0)
                return false;
        return true;
    }
    bool FitsIn96() const {
        for (std::size_t i = 3; i < limb.size(); ++i)
            if (limb[i] != 0)
                return false;
        return true;
    }
    // Returns false when the product no longer fits.
    bool MulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& l : limb) {
            // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
            const std::uint64_t product = static_cast<std::uint64_t>(l) * factor + carry;
            l = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        // On false the limbs already hold the truncated product, so a caller that needs the old
        // value must work on a copy, as Parse does.
        return carry == 0;
    }
    // Divides in place; returns the remainder.
    std::uint32_t Div(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limb.size(); i-- > 0;) {
            // Long division from the top limb down. The remainder is below the divisor, so each
            // quotient fits 32 bits.
            const std::uint64_t current = (remainder << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }
    // A carry out of the top limb is dropped. TryAdd's operands stay below 2^96 * 10^28, which is
    // under 2^190, so none arises there.
    void Add(const Wide& other) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limb.size(); ++i) {
            const std::uint64_t sum = static_cast<std::uint64_t>(limb[i]) + other.limb[i] + carry;
            limb[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
    }
    // Requires *this >= other.
    void Sub(const Wide& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limb.size(); ++i) {
            // At its lowest this is 0 - (2^32 - 1) - 1 = -2^32, which the signed 64-bit type holds
            // and which becomes 0 with a borrow of 1.
            std::int64_t difference = static_cast<std::int64_t>(limb[i]) - other.limb[i] - borrow;
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0)
                difference += std::int64_t{1} << 32;
            limb[i] = static_cast<std::uint32_t>(difference);
        }
    }
    friend int Compare(const Wide& a, const Wide& b) {
        for (std::size_t i = a.limb.size(); i-- > 0;)
            if (a.limb[i] != b.limb[i])
                return a.limb[i] < b.limb[i] ? -1 : 1;
        return 0;
    }
};

// Scales down (rounding half to even) until the magnitude fits 96 bits and the scale 28 places.
// `sticky` says that nonzero digits were already dropped below the current ones.
std::optional<Decimal> Reduce(Wide magnitude, int scale, bool negative, bool sticky = false) {
    for (;;) {
        std::uint32_t dropped = 0;
        bool dropping = false;
        // Only the last digit removed decides the rounding; nonzero digits removed before it are
        // remembered in sticky, as they turn a tie into more than half.
        while ((!magnitude.FitsIn96() || scale > Decimal::kMaxScale) && scale > 0) {
            if (dropping)
                sticky = sticky || dropped != 0;
            dropped = magnitude.Div(10);
            dropping = true;
            --scale;
        }
        // The scale is 0 here, so only integer digits are left and none may be dropped.
        if (!magnitude.FitsIn96())
            return std::nullopt;
        // Magnitude 25 at scale 29 drops a 5 and stays at the even 2, while 35 goes from 3 to 4.
        // With sticky set, 25 would become 3.
        if (dropping && (dropped > 5 || (dropped == 5 && (sticky || (magnitude.limb[0] & 1u) != 0)))) {
            magnitude.MulAdd(1, 1);
            if (!magnitude.FitsIn96()) { // 2^96 after rounding up: one more place must go
                if (scale == 0)
                    return std::nullopt;
                // The digits of 2^96 end in 6, so the next pass rounds up whatever was dropped
                // before.
                sticky = false;
                continue;
            }
        }
        return Decimal::FromParts(magnitude.limb[0], magnitude.limb[1], magnitude.limb[2],
                                  negative && !magnitude.IsZero(), scale);
    }
}

// Restates d at a larger scale with the same value: 1.5 is 15 at scale 1 and 1500 at scale 3. A
// smaller scale changes nothing, so callers pass the larger of their two.
Wide Scaled(const Decimal& d, int scale) {
    Wide w = Wide::Of(d);
    for (int s = d.scale(); s < scale; ++s)
        w.MulAdd(10, 0);
    return w;
}

// The digits of the magnitude, most significant first ("0" for zero).
std::string Digits(Wide magnitude) {
    std::string digits;
    // The body runs before the test so that zero still yields one digit. Div uses up the
    // magnitude, which is why it is taken by value.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude.Div(10)));
    } while (!magnitude.IsZero());
    return digits;
}

} // namespace

std::optional<Decimal> Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                                          int scale) {
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    Decimal d;
    d.m_lo = lo;
    d.m_mid = mid;
    d.m_hi = hi;
    d.m_negative = negative;
    d.m_scale = static_cast<std::uint8_t>(scale);
    return d;
}

Decimal Decimal::MaxValue() { return *FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0); }
Decimal Decimal::MinValue() { return *FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 0); }

// Takes an optional sign, digits and at most one point, so ".5" and "5." both parse. Empty text,
// spaces, exponents and a second point give nullopt.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Wide magnitude;
    int scale = 0;
    bool anyDigit = false;
    bool point = false;
    bool full = false;   // the wide integer holds all it can: later digits only round
    bool sticky = false; // nonzero digits dropped beyond the first dropped one
    int firstDropped = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        if (!full) {
            Wide next = magnitude;
            // Tried on a copy, so that magnitude still holds the last value that fitted when this
            // digit does not.
            if (next.MulAdd(10, digit) && next.limb[7] == 0) { // keep headroom for Reduce
                magnitude = next;
                if (point)
                    ++scale;
                continue;
            }
            full = true;
        }
        if (!point)
            return std::nullopt; // an integer part this long cannot fit 96 bits
        if (firstDropped < 0)
            firstDropped = static_cast<int>(digit);
        else
            sticky = sticky || digit != 0;
    }
    if (!anyDigit)
        return std::nullopt;
    if (firstDropped >= 0) {
        // Put the first dropped digit back so that Reduce rounds it together with the rest.
        // The headroom kept above makes room for this digit.
        magnitude.MulAdd(10, static_cast<std::uint32_t>(firstDropped));
        ++scale;
    }
    // Trailing zeros survive when they fit: "1.50" becomes 150 at scale 2.
    return Reduce(magnitude, scale, negative, sticky);
}

namespace {
std::optional<Decimal> FromScientific(double value, int significantDigits) {
    if (!std::isfinite(value))
        return std::nullopt;
    const std::string plain = detail::PlainNotation(detail::ToScientific(value, significantDigits));
    std::optional<Decimal> parsed = Decimal::Parse(plain);
    if (!parsed)
        return std::nullopt;
    // Trailing zeros carry no information here.
    Wide magnitude = Wide::Of(*parsed);
    int scale = parsed->scale();
    while (scale > 0) {
        // Divided on a copy, so a nonzero remainder leaves the magnitude whole: 250 at scale 2
        // becomes 25 at scale 1 and stops there.
        Wide shorter = magnitude;
        if (shorter.Div(10) != 0)
            break;
        magnitude = shorter;
        --scale;
    }
    return Decimal::FromParts(magnitude.limb[0], magnitude.limb[1], magnitude.limb[2],
                              parsed->isNegative() && !magnitude.IsZero(), scale);
}
} // namespace

std::optional<Decimal> Decimal::FromDouble(double value) { return FromScientific(value, 15); }
// Seven digits hide the tail that widening to double exposes: 0.1f reads 0.100000001490116 at
// fifteen digits but 0.1 at seven.
std::optional<Decimal> Decimal::FromFloat(float value) { return FromScientific(value, 7); }

std::optional<Decimal> Decimal::TryAdd(const Decimal& a, const Decimal& b) {
    // Both sides are brought to the larger scale, which the result keeps unless Reduce lowers it:
    // 1.5 + 0.5 gives 2.0.
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    Wide x = Scaled(a, scale);
    const Wide y = Scaled(b, scale);
    if (a.m_negative == b.m_negative) {
        x.Add(y);
        return Reduce(x, scale, a.m_negative);
    }
    // With unlike signs the smaller magnitude is taken from the larger, whose sign wins, as Sub
    // needs. For 1.5 and -2.25, x is 150 and y is 225, so the result is 75 at scale 2 with b's
    // sign: -0.75.
    if (Compare(x, y) >= 0) {
        x.Sub(y);
        return Reduce(x, scale, a.m_negative);
    }
    Wide z = y;
    z.Sub(x);
    return Reduce(z, scale, b.m_negative);
}

std::optional<Decimal> Decimal::TrySubtract(const Decimal& a, const Decimal& b) { return TryAdd(a, -b); }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Zero counts as not negative, so that -0 and 0 compare equal.
    const bool aNegative = a.m_negative && !a.isZero();
    const bool bNegative = b.m_negative && !b.isZero();
    if (aNegative != bNegative)
        return aNegative ? std::strong_ordering::less : std::strong_ordering::greater;
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    const int magnitudeOrder = Compare(Scaled(a, scale), Scaled(b, scale));
    // Among negatives the larger magnitude is the smaller value: -3 against -2 compares as 1 and
    // is turned into -1, less.
    const int order = aNegative ? -magnitudeOrder : magnitudeOrder;
    return order < 0 ? std::strong_ordering::less : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

std::string Decimal::ToString() const {
    std::string digits = Digits(Wide::Of(*this));
    // Pads so that a digit stands before the point: magnitude 5 at scale 3 becomes "0005" and then
    // "0.005".
    if (digits.size() <= m_scale)
        digits.insert(0, m_scale + 1 - digits.size(), '0');
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, ".");
    if (m_negative && !isZero())
        digits.insert(0, "-");
    return digits;
}

double Decimal::ToDouble() const { return detail::ReadNumber<double>(ToString()); }

float Decimal::ToFloat() const { return detail::ReadNumber<float>(ToString()); }

// Drops the fraction towards zero and keeps the low 64 bits of what is left, so 2^64 gives 0. A
// negative value comes out in two's complement: -2.9 gives 2^64 - 2, the bits of -2.
std::uint64_t Decimal::TruncatedBits() const {
    Wide magnitude = Wide::Of(*this);
    for (int s = 0; s < m_scale; ++s)
        magnitude.Div(10);
    const std::uint64_t low = (static_cast<std::uint64_t>(magnitude.limb[1]) << 32) | magnitude.limb[0];
    return m_negative ? 0 - low : low;
}

} // namespace Tolvan
