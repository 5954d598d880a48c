#pragma once
// A 128-bit decimal number: a 96-bit unsigned integer mantissa, a scale of 0..28 (the power of ten
// that divides it) and a sign. Arithmetic and text are exact in base ten; no floating point is
// used inside. The scale is kept as written ("1.50" stays "1.50"), so equality is numeric
// (1.5 == 1.50) while the text form shows the scale.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tolvan {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    // Zero.
    constexpr Decimal() = default;

    // An exact integer.
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    constexpr Decimal(I value) {
        if constexpr (std::is_signed_v<I>) {
            const auto wide = static_cast<std::int64_t>(value);
            m_negative = wide < 0;
            const std::uint64_t magnitude = m_negative ? 0 - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
            m_lo = static_cast<std::uint32_t>(magnitude);
            m_mid = static_cast<std::uint32_t>(magnitude >> 32);
        } else {
            const auto magnitude = static_cast<std::uint64_t>(value);
            m_lo = static_cast<std::uint32_t>(magnitude);
            m_mid = static_cast<std::uint32_t>(magnitude >> 32);
        }
    }

    // mantissa = hi:mid:lo (96 bits); value = (-1)^negative * mantissa / 10^scale. Absent when
    // the scale is above 28.
    static std::optional<Decimal> FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                                            int scale);

    // Reads "[-+]digits[.digits]" in the C locale. Digits beyond what 96 bits and 28 places hold
    // are rounded half to even; absent when the text is malformed or the integer part too large.
    static std::optional<Decimal> Parse(std::string_view text);

    // The nearest decimal with 15 significant digits (7 for a float), trailing zeros removed;
    // absent for NaN, infinities and magnitudes of 2^96 and above.
    static std::optional<Decimal> FromDouble(double value);
    static std::optional<Decimal> FromFloat(float value);

    // The largest and smallest values: +-(2^96 - 1).
    static Decimal MaxValue();
    static Decimal MinValue();

    std::uint32_t lo() const { return m_lo; }
    std::uint32_t mid() const { return m_mid; }
    std::uint32_t hi() const { return m_hi; }
    int scale() const { return m_scale; }
    bool isNegative() const { return m_negative; }
    bool isZero() const { return m_lo == 0 && m_mid == 0 && m_hi == 0; }

    // The exact sum and difference, rounded half to even to fit; absent on overflow.
    static std::optional<Decimal> TryAdd(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TrySubtract(const Decimal& a, const Decimal& b);

    Decimal operator-() const {
        Decimal result = *this;
        result.m_negative = !m_negative;
        return result;
    }

    // Numeric order; every zero is equal.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

    // "-12.50": digits, the point before the last scale() of them, a sign when not zero. C locale.
    std::string ToString() const;

    // The nearest double and float (correctly rounded).
    double ToDouble() const;
    float ToFloat() const;

    // The value cut toward zero, as the low 64 bits of its two's complement.
    std::uint64_t TruncatedBits() const;

private:
    std::uint32_t m_lo = 0;
    std::uint32_t m_mid = 0;
    std::uint32_t m_hi = 0;
    std::uint8_t m_scale = 0;
    bool m_negative = false;
};

} // namespace Tolvan
