/*
 * Pins down the exact results of the decimal type, the number formatter and the masked stores.
 * Decimals mostly go in as text through one parsing helper and come out through ToString, so a
 * lost trailing zero is noticed as well as a wrong value. Operations that can run out of range
 * hand back an empty optional, which the tests check before or instead of the value. The masked
 * stores are compared byte by byte where ordinary equality would hide a difference.
 */
#include "framework/events/Decimal.h"
#include "framework/events/EncryptType.h"
#include "framework/events/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

using Tolvan::Decimal;

// A text that does not parse marks the test as failed but does not stop it: zero is returned so
// that the remaining cases still run.
Decimal D(const char* text) {
    const std::optional<Decimal> parsed = Decimal::Parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Decimal());
}

TEST(DecimalTest, ParseAndTextRoundTrip) {
    // The number of places is part of the result: "-0.00" loses its sign but keeps both places. In
    // the halfway cases 0.5 units of the last place go to the even 0 and 1.5 units to the even 2,
    // while 0.50001 is past the half and gives 1. In the last case one kept place would round to
    // 79228162514264337593543950336, one above the maximum, so no place is kept and .56 rounds up
    // to ...034.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"0", "0"},
        {"-0.00", "0.00"},
        {"+12.50", "12.50"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {".5", "0.5"},
        // beyond 28 places or 96 bits: rounded half to even
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
        {"1.0000000000000000000000000000000000000000000000000000000000000000000000000000000001", "1.0000000000000000000000000000"},
        {"7922816251426433759354395033.56", "7922816251426433759354395034"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.text).ToString(), c.expected) << c.text;
    // The second to last text is one above 2^96 - 1. It has no decimal places that could be
    // rounded away, so parsing must fail rather than wrap.
    for (const char* bad : {"", "-", "1.2.3", "1e5", "12a", "79228162514264337593543950336", "100000000000000000000000000000"})
        EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
}

TEST(DecimalTest, AdditionIsExactAndKeepsTheScale) {
    // The sum takes the larger number of places of its two operands, even when the value cancels
    // out: 2.5 and -2.5 give "0.0", not "0".
    const struct {
        const char* a;
        const char* b;
        const char* sum;
    } cases[] = {
        {"1.50", "1", "2.50"},
        {"0.1", "0.2", "0.3"},
        {"-5", "3.25", "-1.75"},
        {"2.5", "-2.5", "0.0"},
        {"79228162514264337593543950334", "1", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "1", "1.0000000000000000000000000001"},
        // 29 significant digits do not fit with 28 places: the last place is rounded away
        {"1.0000000000000000000000000001", "10", "11.000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> sum = Decimal::TryAdd(D(c.a), D(c.b));
        ASSERT_TRUE(sum.has_value()) << c.a << " + " << c.b;
        EXPECT_EQ(sum->ToString(), c.sum) << c.a << " + " << c.b;
    }
    // Out of range is reported by an empty result at both ends; there is no wrapping and no
    // clamping to the limit.
    EXPECT_FALSE(Decimal::TryAdd(Decimal::MaxValue(), Decimal(1)).has_value());
    EXPECT_FALSE(Decimal::TrySubtract(Decimal::MinValue(), Decimal(1)).has_value());
    EXPECT_EQ(Decimal::TrySubtract(D("1"), D("0.01"))->ToString(), "0.99");
}

TEST(DecimalTest, ComparisonIsNumeric) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0"), D("0.000"));
    EXPECT_LT(D("-2"), D("-1.5"));
    // Both numbers have the single digit 1 and differ just in their places, 28 against 27, so
    // comparing digits without aligning them would call them equal.
    EXPECT_LT(D("0.0000000000000000000000000001"), D("0.000000000000000000000000001"));
    EXPECT_GT(Decimal::MaxValue(), D("7922816251426433759354395033.5")); // alignment needs more than 96 bits
    EXPECT_NE(D("0.1"), D("0.10000000000000000000000001"));
}

TEST(DecimalTest, ConversionsFromAndToBinaryNumbers) {
    // The double nearest to 0.1 is not exactly one tenth; the conversion gives the short decimal,
    // not the long binary expansion.
    EXPECT_EQ(Decimal::FromDouble(0.1)->ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(-1234.5)->ToString(), "-1234.5");
    EXPECT_EQ(Decimal::FromDouble(1e20)->ToString(), "100000000000000000000");
    EXPECT_EQ(Decimal::FromFloat(0.1f)->ToString(), "0.1");
    // Too small and too large are treated differently: 1e-30 lies below the last of the 28 places
    // and becomes zero, while 1e30 exceeds the maximum and gives no value.
    EXPECT_EQ(Decimal::FromDouble(1e-30)->ToString(), "0");
    EXPECT_FALSE(Decimal::FromDouble(std::nan("")).has_value());
    EXPECT_FALSE(Decimal::FromDouble(1e30).has_value());
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    // The fraction is cut towards zero, so -2.99 gives -2, returned as its two's complement
    // pattern in an unsigned 64-bit number.
    EXPECT_EQ(D("-2.99").TruncatedBits(), static_cast<std::uint64_t>(-2));
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
}

TEST(NumberFormatTest, ShortestRoundTripTexts) {
    using Tolvan::NumberFormat::Format;
    EXPECT_EQ(Format(0.1), "0.1");
    EXPECT_EQ(Format(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(Format(123456789012345.0), "123456789012345");
    // The exponent form starts at 1e15 for doubles, while the 15-digit number above is still
    // written out. On the small side 0.0001 is plain and 0.00001 is not; the exponent has at least
    // two digits.
    EXPECT_EQ(Format(1e15), "1E+15");
    EXPECT_EQ(Format(0.0001f), "0.0001");
    EXPECT_EQ(Format(0.00001f), "1E-05");
    EXPECT_EQ(Format(16777216.0f), "16777216");
    EXPECT_EQ(Format(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(Format(std::numeric_limits<float>::quiet_NaN()), "NaN");
    // An eight-bit integer must be written as a number, although the type is a character type to
    // C++ streams.
    EXPECT_EQ(Format(std::int8_t{-5}), "-5");
    EXPECT_EQ(Format(std::uint64_t{18446744073709551615ull}), "18446744073709551615");
}

TEST(EncryptTypeTest, StoresAreMaskedAndReadBackExactly) {
    using namespace Tolvan::EncryptType;
    const double tricky[] = {0.0, -0.0, 1.0 / 3.0, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    for (double value : tricky) {
        EncDouble store(value);
        const double back = store.Get();
        // Compared as bytes because == treats -0.0 and 0.0 as equal and says that NaN differs from
        // itself.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
    }
    EncLong store(0x0123456789ABCDEFLL);
    EncLong sameValue(0x0123456789ABCDEFLL);
    // The plain bytes are not in memory, and two stores of one value do not look alike.
    const std::int64_t plain = 0x0123456789ABCDEFLL;
    EXPECT_NE(std::memcmp(&store, &plain, sizeof plain), 0);
    EXPECT_NE(std::memcmp(&store, &sameValue, sizeof store), 0);
    store.Set(42);
    EXPECT_EQ(store.Get(), 42);
    EXPECT_TRUE(store == 42);
    EncFloat nan(std::numeric_limits<float>::quiet_NaN());
    // Equality works on the number read back, not on the stored bytes, so NaN is unequal to NaN as
    // usual.
    EXPECT_FALSE(nan == std::numeric_limits<float>::quiet_NaN());
    EncDecimal money(*Decimal::Parse("-12.345"));
    EXPECT_EQ(money.Get().ToString(), "-12.345");
}

} // namespace
