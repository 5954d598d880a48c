/*
 * Turns numbers into culture-grouped or Korean-unit text, adds them with limits, and computes
 * progress shares, whole seconds, angles, binomials and draw probabilities. The unnamed namespace
 * holds the shared logic, and many public functions are thin wrappers that pick a number type for
 * it. GetProbability builds on nCr and moves to floating point when a count does not fit 64 bits.
 */
#include "framework/base/NumberExtensions.h"

#include "platform/culture/Culture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>

namespace Tolvan {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Values below 10000, negative ones included, are written as plain digits. Larger ones are split
// by 10000: 12345678 becomes 1234만5678, and 100000005 becomes 1억5. A positive 64-bit value has at
// most five such groups, so the unit index stays inside the table.
std::string KoreanText(std::int64_t value) {
    if (value < 10000)
        return std::to_string(value);
    static const char* const kUnits[] = {"", "만", "억", "조", "경", "해"};
    std::string text;
    std::uint64_t rest = static_cast<std::uint64_t>(value);
    // Groups of four digits from the right; each is written without its leading zeros, and an
    // all-zero group is left out together with its unit.
    for (int unit = 0; rest > 0; ++unit) {
        const std::uint64_t group = rest % 10000;
        rest /= 10000;
        if (group != 0)
            text.insert(0, std::to_string(group) + kUnits[unit]);
    }
    return text;
}

int DigitCount(std::uint64_t magnitude) {
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// Negates in unsigned arithmetic because the lowest 64-bit value has no positive signed
// counterpart; its magnitude, 2^63, fits here.
std::uint64_t Magnitude(std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

template <class T>
T SaturatingAdd(T a, T b) {
    if (b == 0)
        return a;
    T sum;
    // Integer addition overflows only when both operands have the same sign, so the sign of b
    // tells which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

// The floor at 0 applies only when b is negative: 100 with -150 gives 0, but -10 with 3 gives -7.
template <class T>
T MoneyAdd(T a, T b) {
    if (b > 0)
        return SaturatingAdd(a, b);
    if (b == 0)
        return a;
    T sum;
    if (__builtin_add_overflow(a, b, &sum) || sum < 0)
        return 0;
    return sum;
}

template <class T>
T FloatingSafeAdd(T a, T b) {
    if (b == 0)
        return a;
    const T sum = a + b;
    // Only positive infinity exceeds the largest finite value, so it alone is pulled back;
    // negative infinity and NaN are returned as they are.
    return sum > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : sum;
}

template <class T>
T FloatingMoneyAdd(T a, T b) {
    if (b > 0)
        return FloatingSafeAdd(a, b);
    // A NaN amount changes nothing rather than turning the balance into NaN.
    if (!(b < 0))
        return a;
    const T sum = a + b;
    return sum < 0 ? T(0) : sum;
}

template <class T>
T Progress(T current, T min, T max) {
    // An empty range counts as complete, which also avoids dividing by zero below.
    if (max == min)
        return T(1);
    return std::clamp((current - min) / std::fabs(max - min), T(0), T(1));
}

template <class T>
int CeilSeconds(T value) {
    if (std::isnan(value) || value <= 0)
        return 0;
    const T up = std::ceil(value);
    // The limit is tested before the cast because converting an out-of-range value to int is
    // undefined. As a float the limit rounds up to 2^31, so the test must be >= to catch that
    // value.
    return up >= static_cast<T>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(up);
}

// Products wrap modulo 2^64 like the 64-bit integers they stand for, instead of overflowing.
std::int64_t WrappingProduct(std::int64_t from, std::int64_t to) {
    std::uint64_t product = 1;
    // An empty range leaves the product at 1, which gives 0! = 1. A product that has wrapped to 0
    // stays 0, so the loop can stop; a factorial gets there at k = 66, however large its argument.
    for (std::int64_t k = from; k <= to && product != 0; ++k)
        product *= static_cast<std::uint64_t>(k);
    return static_cast<std::int64_t>(product);
}

// C(n, r) for 0 <= r <= n, exactly, or nullopt when it exceeds the 64-bit range.
std::optional<std::int64_t> ExactBinomial(std::int64_t n, std::int64_t r) {
    r = std::min(r, n - r);
    std::uint64_t result = 1;
    for (std::int64_t i = 0; i < r; ++i) {
        // result * (n - i) / (i + 1) is whole; dividing by the common factor first keeps the
        // intermediate within the final value.
        const std::uint64_t divisor = static_cast<std::uint64_t>(i + 1);
        // For C(4, 2) the result is 4 after the first step; then divisor 2 gives g = 2 and factor
        // 3, so 4 / 2 * 3 = 6. What remains of the divisor shares no factor with result / g, so it
        // divides n - i exactly.
        const std::uint64_t g = std::gcd(result, divisor);
        const std::uint64_t factor = static_cast<std::uint64_t>(n - i) / (divisor / g);
        if (__builtin_mul_overflow(result / g, factor, &result) || result > static_cast<std::uint64_t>(kInt64Max))
            return std::nullopt;
    }
    return static_cast<std::int64_t>(result);
}

double BinomialAsDouble(int n, int r) {
    if (r <= 0)
        return 1.0;
    if (n < 0 || r > n)
        return 0.0;
    r = std::min(r, n - r);
    double result = 1.0;
    for (int i = 0; i < r; ++i)
        result = result * static_cast<double>(n - i) / static_cast<double>(i + 1);
    return result;
}

} // namespace

std::string FloatToCultureText(float value) {
    if (!std::isfinite(value))
        return Platform::Culture::FormatFixed(value, 0);
    // The fewest significant digits that read back as the same float.
    char digits[32];
    // Nine significant digits are enough for any finite float to read back unchanged; 0.1f already
    // stops at one digit and 1.25f at three.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(digits, nullptr) == value)
            break;
    }
    return Platform::Culture::FormatDecimal(digits, false).value_or(digits);
}

namespace IntExtensions {

std::string ToStringWithComma(int value) { return Platform::Culture::FormatInteger(value); }
std::string ToStringKorean(int value) { return KoreanText(value); }
int Digits(int n) { return DigitCount(Magnitude(n)); }

// Working in double keeps the differences from overflowing int; 25 in 0 .. 100 gives 0.25.
float GetProgress(int current, int min, int max) {
    return static_cast<float>(Progress<double>(current, min, max));
}

int SafeAdd(int a, int b) { return SaturatingAdd(a, b); }
int SafeMoneyAdd(int a, int b) { return MoneyAdd(a, b); }

// Widening first keeps n - r + 1 from overflowing int. nPr(5, 2) is 4 * 5 = 20, and for r > n >= 0
// the range contains 0, so the result is 0.
std::int64_t nPr(int n, int r) { return WrappingProduct(static_cast<std::int64_t>(n) - r + 1, n); }
std::int64_t Factorial(int i) { return WrappingProduct(2, i); }
std::int64_t FactorialDivision(int topFactorial, int divisorFactorial) {
    return WrappingProduct(static_cast<std::int64_t>(divisorFactorial) + 1, topFactorial);
}

std::int64_t nCr(int n, int r) {
    if (r <= 0)
        return 1;
    if (n >= 0) {
        if (r > n)
            return 0;
        return ExactBinomial(n, r).value_or(kInt64Max);
    }
    // A negative n has the generalised value n(n-1)...(n-r+1)/r! = (-1)^r C(r - n - 1, r).
    const auto magnitude = ExactBinomial(static_cast<std::int64_t>(r) - n - 1, r);
    // An odd r makes the result negative: nCr(-2, 3) takes C(4, 3) = 4 and returns -4. The sign
    // also decides which 64-bit limit stands for a count that does not fit.
    const bool bNegative = (r % 2) != 0;
    if (!magnitude)
        return bNegative ? std::numeric_limits<std::int64_t>::min() : kInt64Max;
    return bNegative ? -*magnitude : *magnitude;
}

// The chance of drawing exactly argNeedCount of the wanted cards, not at least that many. With 2
// wanted in a deck of 5, picking 2 and needing 1 gives 2 * 3 / 10 = 0.6.
float GetProbability(int argWantCount, int argNeedCount, int argDeckCount, int argPickCount) {
    if (argNeedCount <= 0)
        return 1.0f;
    if (argPickCount <= 0 || argPickCount < argNeedCount)
        return 0.0f;
    const std::int64_t wanted = nCr(argWantCount, argNeedCount);
    const std::int64_t others = nCr(argDeckCount - argWantCount, argPickCount - argNeedCount);
    const std::int64_t all = nCr(argDeckCount, argPickCount);
    if (all == 0)
        return 0.0f;
    std::int64_t favourable = 0;
    // nCr returns kInt64Max for a count that does not fit, so a value equal to it must not enter
    // the ratio as if it were exact.
    const bool bExact = wanted != kInt64Max && others != kInt64Max && all != kInt64Max &&
                        !__builtin_mul_overflow(wanted, others, &favourable);
    if (bExact)
        return static_cast<float>(favourable) / static_cast<float>(all);
    // Counts past 64 bits: the same ratio in floating point.
    return static_cast<float>(BinomialAsDouble(argWantCount, argNeedCount) *
                              BinomialAsDouble(argDeckCount - argWantCount, argPickCount - argNeedCount) /
                              BinomialAsDouble(argDeckCount, argPickCount));
}

} // namespace IntExtensions

namespace LongExtensions {

std::string ToStringWithComma(std::int64_t value) { return Platform::Culture::FormatInteger(value); }
std::string ToStringKorean(std::int64_t value) { return KoreanText(value); }

// Units are tried from the largest down, and the first that fits is used. 12345 with precision 1
// scales to 12.345, which is cut to 12 and shown as 1.2만, or raised to 13 and shown as 1.3만 with
// bCeil. Values below 10000, negative ones included, are written in full.
std::string ToStringKoreanShort(std::int64_t value, bool bCeil, int iPrecision) {
    struct Unit {
        std::int64_t size;
        const char* name;
    };
    static const Unit kUnits[] = {
        {10000000000000000LL, "경"}, {1000000000000LL, "조"}, {100000000LL, "억"}, {10000LL, "만"}};
    for (const Unit& unit : kUnits) {
        if (value < unit.size)
            continue;
        const float p = std::pow(10.0f, static_cast<float>(iPrecision));
        const float c = p * static_cast<float>(value) / static_cast<float>(unit.size);
        const float shown = (bCeil ? std::ceil(c) : std::floor(c)) / p;
        return FloatToCultureText(shown) + unit.name;
    }
    return std::to_string(value);
}

int Digits(std::int64_t n) { return DigitCount(Magnitude(n)); }
std::int64_t SafeAdd(std::int64_t a, std::int64_t b) { return SaturatingAdd(a, b); }
std::int64_t SafeMoneyAdd(std::int64_t a, std::int64_t b) { return MoneyAdd(a, b); }

} // namespace LongExtensions

namespace FloatExtensions {

std::string ToStringWithComma(float value) { return Platform::Culture::FormatFixed(value, 0); }
float GetProgress(float current, float min, float max) { return Progress(current, min, max); }
int RemainSecondsToInt(float value) { return CeilSeconds(value); }

// Works on the absolute value and restores the sign at the end, so opposite inputs give opposite
// results: 270 gives -90 and -270 gives 90. Both 180 and -180 stay as they are, because only a
// remainder above 180 is shifted.
float MakeMinAngle(float value) {
    float r = std::fmod(std::fabs(value), 360.0f);
    if (r > 180.0f)
        r -= 360.0f;
    return value < 0.0f ? -r : r;
}

float SafeAdd(float a, float b) { return FloatingSafeAdd(a, b); }
float SafeMoneyAdd(float a, float b) { return FloatingMoneyAdd(a, b); }

} // namespace FloatExtensions

namespace DoubleExtensions {

std::string ToStringWithComma(double value) { return Platform::Culture::FormatFixed(value, 0); }
double GetProgress(double current, double min, double max) { return Progress(current, min, max); }
int RemainSecondsToInt(double value) { return CeilSeconds(value); }
double SafeAdd(double a, double b) { return FloatingSafeAdd(a, b); }
double SafeMoneyAdd(double a, double b) { return FloatingMoneyAdd(a, b); }

} // namespace DoubleExtensions

} // namespace Tolvan
