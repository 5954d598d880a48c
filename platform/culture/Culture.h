#pragma once
// The process's current culture (number formats, case rules, regional currency data), backed by
// ICU. One culture serves the whole process; it starts as the system's and may be replaced, which
// tests do to pin a format. Every function is thread-safe. Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Culture {
public:
    // BCP 47 name of the current culture ("en-US", "de-DE"); "" for the invariant culture, which
    // a system without a language setting ("C", "POSIX") gets.
    static std::string CurrentName();

    // Makes `name` (a BCP 47 tag such as "de-DE", or "" for invariant) the current culture.
    // False, and the culture unchanged, for a text that is not a well-formed tag.
    static bool SetCurrent(std::string_view name);

    // The current culture's decimal mark, UTF-8 ("." in en-US, "," in de-DE). Read without
    // formatting a number, so a caller that writes its own digits stays cheap.
    static std::string DecimalSeparator();

    // `value` in the current culture, with group separators at every group when `bGrouping`
    // ("1,234,567" in en-US, "1.234.567" in de-DE).
    static std::string FormatInteger(std::int64_t value, bool bGrouping = true);

    // `value` rounded half away from zero to exactly `iFractionDigits` (0 to 15) fraction digits,
    // in the current culture. A value that rounds to zero carries no minus sign.
    static std::string FormatFixed(double value, int iFractionDigits, bool bGrouping = true);

    // `value` rounded half away from zero to at most `iMaxFractionDigits` (0 to 15) fraction
    // digits, without trailing zeros ("1.5", "1.13", "1024"), in the current culture. A value
    // that rounds to zero carries no minus sign.
    static std::string FormatUpTo(double value, int iMaxFractionDigits, bool bGrouping = true);

    // A plain decimal text ("-1234.5", "1.50", "12", "3e5") written in the current culture with
    // all its digits kept, trailing fraction zeros and the sign of "-0" included; nullopt when
    // `decimalText` is not a number.
    static std::optional<std::string> FormatDecimal(std::string_view decimalText, bool bGrouping);

    // <0, 0 or >0 as `a` sorts before, equal to or after `b` once both are case-folded (full
    // Unicode folding, so "STRASSE" equals "straße"). Invalid UTF-8 sequences count as U+FFFD.
    static int CompareIgnoreCase(std::string_view a, std::string_view b);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return CompareIgnoreCase(a, b) == 0; }
    // Whether `text` is well-formed UTF-8 (no stray or overlong bytes, no surrogates).
    static bool IsValidUtf8(std::string_view text);

    // The first piece of `text` at or after byte `from` that equals `word` once both are
    // case-folded and that has as many characters as `word`: its byte offset and byte length.
    // Nullopt when there is none or `word` is empty.
    struct Match {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    static std::optional<Match> FindIgnoreCase(std::string_view text, std::string_view word,
                                               std::size_t from = 0);

    // The currency symbol that the first specific culture (in ICU's locale order) whose region
    // uses the ISO 4217 `code` writes for it ("USD" gives "$"); nullopt when no region uses it.
    // Scans every locale: callers cache the result.
    static std::optional<std::string> CurrencySymbolForCode(std::string_view code);
};

} // namespace Platform
