/*
 * Pins down number formatting, digit counts, progress, angles, saturating sums and counting
 * formulas across int, 64-bit, float and double. Many cases sit at the limits of a type, where
 * plain arithmetic would overflow or lose precision, and expect a clamped or exact result instead.
 * Formatting depends on the current culture, so those tests choose one explicitly through a
 * fixture that restores the previous one.
 */
#include "framework/base/NumberExtensions.h"

#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Tolvan;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// The current culture outlives a single test, so it is saved before and put back after each one.
// TearDown also runs when an ASSERT ends the body early.
class CultureNumbers : public ::testing::Test {
protected:
    void SetUp() override { m_szSaved = Platform::Culture::CurrentName(); }
    void TearDown() override { Platform::Culture::SetCurrent(m_szSaved); }
    std::string m_szSaved;
};

TEST_F(CultureNumbers, WithCommaRoundsAndGroupsInTheCurrentCulture) {
    ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    EXPECT_EQ(IntExtensions::ToStringWithComma(1234567), "1,234,567");
    EXPECT_EQ(LongExtensions::ToStringWithComma(-9876543210LL), "-9,876,543,210");
    // A half rounds away from zero: rounding to even would turn 1234.5 into 1,234.
    EXPECT_EQ(FloatExtensions::ToStringWithComma(1234.5f), "1,235");
    EXPECT_EQ(DoubleExtensions::ToStringWithComma(999999.4), "999,999");
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    EXPECT_EQ(IntExtensions::ToStringWithComma(1234567), "1.234.567");
    EXPECT_EQ(DoubleExtensions::ToStringWithComma(1234567.6), "1.234.568");
}

TEST_F(CultureNumbers, KoreanShortWritesOneUnitWithTheCulturesFloat) {
    struct Case {
        std::int64_t value;
        bool bCeil;
        int iPrecision;
        std::string expected;
    };
    // Only the largest fitting unit is written. 123456789 / 100000000 is 1.23..., cut to 1.2 at
    // one decimal or raised to 1.3 with bCeil. Values below 10000 and negative ones stay plain
    // digits, and a zero fraction is dropped, giving "1조" rather than "1.0조".
    const Case cases[] = {
        {123456789, false, 1, "1.2억"},
        {123456789, true, 1, "1.3억"},
        {123456789, false, 0, "1억"},
        {15000, false, 1, "1.5만"},
        {9999, true, 2, "9999"},
        {-50000, false, 1, "-50000"},
        {1000000000000LL, false, 1, "1조"},
        {20000000000000000LL, false, 0, "2경"},
    };
    ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    for (const Case& c : cases)
        EXPECT_EQ(LongExtensions::ToStringKoreanShort(c.value, c.bCeil, c.iPrecision), c.expected) << c.value;
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    // Only the decimal separator follows the culture; the unit stays the same.
    EXPECT_EQ(LongExtensions::ToStringKoreanShort(123456789, false, 1), "1,2억");
}

TEST(NumberExtensions, KoreanTextGroupsOfFourDigits) {
    struct Case {
        std::int64_t value;
        std::string expected;
    };
    // Each group of four digits gets its own unit. Groups that are zero vanish and the rest are
    // not padded, so 10005 becomes "1만5". Negative values are written as plain digits.
    const Case cases[] = {
        {9999, "9999"},
        {10000, "1만"},
        {10005, "1만5"},
        {100000000, "1억"},
        {123456789, "1억2345만6789"},
        {-123456, "-123456"},
        {0, "0"},
        {kLongMax, "922경3372조368억5477만5807"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongExtensions::ToStringKorean(c.value), c.expected) << c.value;
    EXPECT_EQ(IntExtensions::ToStringKorean(kIntMax), "21억4748만3647");
}

TEST(NumberExtensions, DigitsEvenAndProgress) {
    EXPECT_EQ(IntExtensions::Digits(0), 1);
    // The sign is not a digit. The smallest int has 10 digits, though its positive counterpart
    // does not fit an int.
    EXPECT_EQ(IntExtensions::Digits(-120), 3);
    EXPECT_EQ(IntExtensions::Digits(kIntMin), 10);
    // These neighbours straddle a power of ten. As a double, 999999999999999999 rounds to 10^18,
    // so a count based on a floating-point logarithm could give 19 for both.
    EXPECT_EQ(LongExtensions::Digits(999999999999999999LL), 18);
    EXPECT_EQ(LongExtensions::Digits(1000000000000000000LL), 19);
    EXPECT_TRUE(IntExtensions::IsEven(-4));
    EXPECT_FALSE(IntExtensions::IsEven(-3));

    // An empty range counts as complete when the value equals both ends; values outside a normal
    // range are clamped, so 30 in 10..20 gives 1.
    EXPECT_FLOAT_EQ(IntExtensions::GetProgress(5, 5, 5), 1.0f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProgress(15, 10, 20), 0.5f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProgress(30, 10, 20), 1.0f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProgress(kIntMin, kIntMin, kIntMax), 0.0f); // no overflow
    // Reversed bounds are not swapped: 15 between 10 and 20 would give 0.5, but 0 is expected. In
    // the double case, 25 lies 5 beyond the first bound across a span of 10, giving 0.5.
    EXPECT_FLOAT_EQ(FloatExtensions::GetProgress(15.0f, 20.0f, 10.0f), 0.0f);    // reversed range
    EXPECT_DOUBLE_EQ(DoubleExtensions::GetProgress(25.0, 20.0, 10.0), 0.5);
}

TEST(NumberExtensions, RemainSecondsRoundUpAndNeverGoNegative) {
    EXPECT_EQ(FloatExtensions::RemainSecondsToInt(1.2f), 2);
    EXPECT_EQ(FloatExtensions::RemainSecondsToInt(3.0f), 3);
    EXPECT_EQ(FloatExtensions::RemainSecondsToInt(-0.5f), 0);
    // NaN becomes 0 and a value past the int range becomes the largest int, since converting
    // either directly to int is undefined.
    EXPECT_EQ(FloatExtensions::RemainSecondsToInt(std::nanf("")), 0);
    EXPECT_EQ(FloatExtensions::RemainSecondsToInt(1e20f), kIntMax);
    EXPECT_EQ(DoubleExtensions::RemainSecondsToInt(0.01), 1);
}

TEST(NumberExtensions, MakeMinAngleWrapsSymmetrically) {
    // Half turns keep their sign, so 180 and -180 both stay as they are. Others lose whole turns:
    // 540 - 360 = 180 and 725 - 720 = 5.
    const float cases[][2] = {{270, -90}, {-270, 90}, {180, 180}, {-180, -180}, {540, 180}, {725, 5}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FloatExtensions::MakeMinAngle(c[0]), c[1]) << c[0];
}

TEST(NumberExtensions, SafeAddsSaturate) {
    EXPECT_EQ(IntExtensions::SafeAdd(kIntMax, 1), kIntMax);
    EXPECT_EQ(IntExtensions::SafeAdd(5, -3), 2);
    EXPECT_EQ(IntExtensions::SafeAdd(kIntMin, -1), kIntMin);
    EXPECT_EQ(LongExtensions::SafeAdd(kLongMax - 1, 5), kLongMax);
    // The plain sum would be infinity; the largest finite float is expected instead.
    EXPECT_EQ(FloatExtensions::SafeAdd(std::numeric_limits<float>::max(), 1e38f),
              std::numeric_limits<float>::max());

    // Money sums also have a floor of 0, so 5 - 7 gives 0 rather than -2, and an underflow ends at
    // 0 too.
    EXPECT_EQ(IntExtensions::SafeMoneyAdd(5, -7), 0);
    EXPECT_EQ(IntExtensions::SafeMoneyAdd(5, -5), 0);
    EXPECT_EQ(IntExtensions::SafeMoneyAdd(5, -2), 3);
    EXPECT_EQ(IntExtensions::SafeMoneyAdd(kIntMax, 1), kIntMax);
    EXPECT_EQ(IntExtensions::SafeMoneyAdd(kIntMin, -1), 0);
    EXPECT_EQ(LongExtensions::SafeMoneyAdd(3, 4), 7);
    EXPECT_DOUBLE_EQ(DoubleExtensions::SafeMoneyAdd(1.5, -2.0), 0.0);
    // A NaN amount leaves the balance unchanged instead of spreading into it.
    EXPECT_FLOAT_EQ(FloatExtensions::SafeMoneyAdd(2.0f, std::nanf("")), 2.0f);
}

TEST(NumberExtensions, CountingFormulas) {
    EXPECT_EQ(IntExtensions::nPr(5, 2), 20);
    EXPECT_EQ(IntExtensions::nPr(5, 0), 1);
    EXPECT_EQ(IntExtensions::Factorial(0), 1);
    // 20! is the largest factorial that fits a signed 64-bit integer.
    EXPECT_EQ(IntExtensions::Factorial(20), 2432902008176640000LL);
    // 6! / 3! = 6 * 5 * 4 = 120. When the divisor is the larger factorial, the result is 1.
    EXPECT_EQ(IntExtensions::FactorialDivision(6, 3), 120);
    EXPECT_EQ(IntExtensions::FactorialDivision(3, 6), 1);
    EXPECT_EQ(IntExtensions::nCr(52, 5), 2598960);
    EXPECT_EQ(IntExtensions::nCr(5, 7), 0);
    EXPECT_EQ(IntExtensions::nCr(5, 0), 1);
    // A negative n follows the product formula: (-3)(-4) / 2 = 6.
    EXPECT_EQ(IntExtensions::nCr(-3, 2), 6);
    // nPr(60, 30) alone is far past 64 bits; the subset count itself still fits.
    EXPECT_EQ(IntExtensions::nCr(60, 30), 118264581564861424LL);
    // The true count is about 1.0e29, so the result saturates.
    EXPECT_EQ(IntExtensions::nCr(100, 50), kLongMax);
}

TEST(NumberExtensions, ProbabilityOfExactDraws) {
    EXPECT_FLOAT_EQ(IntExtensions::GetProbability(4, 1, 52, 1), 4.0f / 52.0f);
    // Asking for zero hits counts as certain. Zero draws, or more hits than draws, give 0.
    EXPECT_FLOAT_EQ(IntExtensions::GetProbability(4, 0, 52, 5), 1.0f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProbability(4, 1, 52, 0), 0.0f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProbability(4, 3, 52, 2), 0.0f);
    EXPECT_FLOAT_EQ(IntExtensions::GetProbability(4, 1, 5, 6), 0.0f); // more cards than the deck
    // C(4,2) C(48,11) / C(52,13): needs exact counts where n!/(n-r)! would overflow.
    EXPECT_NEAR(IntExtensions::GetProbability(4, 2, 52, 13), 0.21349340, 1e-6);
    // Counts past 64 bits fall back to floating point: C(50,25) C(50,25) / C(100,50).
    EXPECT_NEAR(IntExtensions::GetProbability(50, 25, 100, 50), 0.15838466, 1e-6);
}

} // namespace
