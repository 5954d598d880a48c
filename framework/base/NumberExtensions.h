#pragma once
// Number helpers for int (32-bit), long (64-bit), float and double: grouped and Korean number
// texts, digit counts, progress ratios, angle wrapping, saturating sums and counting formulas.
// Texts use the process's current culture (Platform::Culture) and are UTF-8.

#include <cstdint>
#include <string>

namespace Tolvan {

namespace IntExtensions {
// value with group separators in the current culture ("1,234,567" in en-US).
std::string ToStringWithComma(int value);
// Groups of four digits with the units 만, 억, 조 ... ("1억2345만6789"); plain digits below 10000
// and for negative values.
std::string ToStringKorean(int value);
// The number of decimal digits of |n|: 1 for 0.
int Digits(int n);
// Whether the lowest bit is clear.
constexpr bool IsEven(int iValue) { return (iValue & 1) == 0; }
// 1 when max == min; else (current - min) / |max - min| clamped to 0 .. 1.
float GetProgress(int current, int min, int max);
// a for b == 0; the largest int when a + b would exceed it; the smallest int when it would fall
// below that; else a + b.
int SafeAdd(int a, int b);
// As SafeAdd for b > 0; a for b == 0; a + b for b < 0, but 0 when that is negative.
int SafeMoneyAdd(int a, int b);
// n * (n - 1) * ... * (n - r + 1); 1 for r <= 0. Wraps modulo 2^64 past the 64-bit range.
std::int64_t nPr(int n, int r);
// i!; 1 for i <= 1. Wraps modulo 2^64 past 20!.
std::int64_t Factorial(int i);
// (divisorFactorial + 1) * ... * topFactorial; 1 when topFactorial <= divisorFactorial.
std::int64_t FactorialDivision(int topFactorial, int divisorFactorial);
// nPr(n, r) / r!: the number of r-element subsets of n; 1 for r <= 0, 0 for r > n >= 0. Exact
// wherever the result fits 64 bits (the largest value beyond that).
std::int64_t nCr(int n, int r);
// The chance of drawing exactly argNeedCount of argWantCount wanted cards when argPickCount
// cards are drawn from argDeckCount: 1 for argNeedCount <= 0; 0 for argPickCount <= 0, for
// argPickCount < argNeedCount, and when the draw cannot happen at all (more cards than the deck).
float GetProbability(int argWantCount, int argNeedCount, int argDeckCount, int argPickCount);
} // namespace IntExtensions

namespace LongExtensions {
// value with group separators in the current culture.
std::string ToStringWithComma(std::int64_t value);
// As IntExtensions::ToStringKorean.
std::string ToStringKorean(std::int64_t value);
// One unit (경, 조, 억 or 만, the largest the value reaches) with iPrecision fraction digits,
// rounded up when bCeil, else down ("1.2억" for 123456789, false, 1); plain digits below 10000.
// The number is written as the current culture writes a float.
std::string ToStringKoreanShort(std::int64_t value, bool bCeil, int iPrecision);
// The number of decimal digits of |n|: 1 for 0.
int Digits(std::int64_t n);
// As IntExtensions::SafeAdd, for 64 bits.
std::int64_t SafeAdd(std::int64_t a, std::int64_t b);
// As IntExtensions::SafeMoneyAdd, for 64 bits.
std::int64_t SafeMoneyAdd(std::int64_t a, std::int64_t b);
} // namespace LongExtensions

namespace FloatExtensions {
// value rounded half away from zero to a whole number, with group separators.
std::string ToStringWithComma(float value);
// 1 when max == min; else (current - min) / |max - min| clamped to 0 .. 1.
float GetProgress(float current, float min, float max);
// Seconds rounded up to a whole number, at least 0 (0 for NaN; the largest int past its range).
int RemainSecondsToInt(float value);
// Degrees brought into -180 .. 180, symmetric in sign: 270 gives -90, -270 gives 90.
float MakeMinAngle(float value);
// a for b == 0; the largest float when a + b would exceed it; else a + b.
float SafeAdd(float a, float b);
// As SafeAdd for b > 0; a for b == 0; a + b for b < 0, but 0 when that is negative.
float SafeMoneyAdd(float a, float b);
} // namespace FloatExtensions

namespace DoubleExtensions {
// value rounded half away from zero to a whole number, with group separators.
std::string ToStringWithComma(double value);
// 1 when max == min; else (current - min) / |max - min| clamped to 0 .. 1.
double GetProgress(double current, double min, double max);
// Seconds rounded up to a whole number, at least 0 (0 for NaN; the largest int past its range).
int RemainSecondsToInt(double value);
// a for b == 0; the largest double when a + b would exceed it; else a + b.
double SafeAdd(double a, double b);
// As SafeAdd for b > 0; a for b == 0; a + b for b < 0, but 0 when that is negative.
double SafeMoneyAdd(double a, double b);
} // namespace DoubleExtensions

// The text the current culture writes for a float in its shortest round-trip form ("1.2",
// "1,2" in de-DE); used for numbers shown in their default form.
std::string FloatToCultureText(float value);

} // namespace Tolvan
