#include "platform/culture/Culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform {

namespace {

namespace number = icu::number;

// Everything formatting needs for one culture. Immutable once built, so readers share it without
// holding the lock; ICU's localized formatters are safe to use from several threads at once.
struct CultureState {
    std::string name;
    icu::Locale locale;
    number::LocalizedNumberFormatter base;      // no precision set: callers add theirs
    number::LocalizedNumberFormatter integer;   // whole numbers, grouped
    number::LocalizedNumberFormatter integerNoGroups;
    std::string decimalSeparator; // UTF-8
};

number::LocalizedNumberFormatter MakeBase(const icu::Locale& locale) {
    // ON_ALIGNED groups every number, also where a culture would leave four-digit ones alone
    // (es-ES "1234"), so the grouped texts look alike in every culture. HALFUP is ICU's half
    // away from zero; NEGATIVE drops the sign of a value that rounds to zero ("-0").
    return number::NumberFormatter::withLocale(locale)
        .grouping(UNUM_GROUPING_ON_ALIGNED)
        .roundingMode(UNUM_ROUND_HALFUP)
        .sign(UNUM_SIGN_NEGATIVE);
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The culture's decimal mark; "." when ICU has no symbols for it.
std::string DecimalSeparatorOf(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return ".";
    std::string mark = ToUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    return mark.empty() ? std::string(".") : mark;
}

std::shared_ptr<const CultureState> MakeState(const icu::Locale& locale, std::string name) {
    auto base = MakeBase(locale);
    auto integer = base.precision(number::Precision::integer());
    auto integerNoGroups = integer.grouping(UNUM_GROUPING_OFF);
    return std::make_shared<const CultureState>(CultureState{std::move(name), locale, std::move(base),
                                                             std::move(integer), std::move(integerNoGroups),
                                                             DecimalSeparatorOf(locale)});
}

std::shared_ptr<const CultureState> MakeInvariant() { return MakeState(icu::Locale::getRoot(), ""); }

std::shared_ptr<const CultureState> MakeSystem() {
    const icu::Locale& system = icu::Locale::getDefault();
    const std::string id = system.getName();
    // ICU reads "C" and "POSIX" as en_US_POSIX, whose numbers have no groups at all; a system
    // without a language setting gets the invariant culture instead.
    if (id.empty() || id == "en_US_POSIX" || id == "c" || id == "C")
        return MakeInvariant();
    UErrorCode status = U_ZERO_ERROR;
    std::string tag = system.toLanguageTag<std::string>(status);
    if (U_FAILURE(status) || tag == "und")
        return MakeInvariant();
    return MakeState(system, std::move(tag));
}

std::mutex g_mutex;
std::shared_ptr<const CultureState> g_state; // guarded by g_mutex; built on first use

std::shared_ptr<const CultureState> Current() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_state)
        g_state = MakeSystem();
    return g_state;
}

std::string Format(const number::LocalizedNumberFormatter& formatter, double value) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? std::string() : ToUtf8(text);
}

// How many digits `decimalText` writes after its point, up to an exponent.
int32_t FractionDigits(std::string_view decimalText) {
    const std::size_t point = decimalText.find('.');
    if (point == std::string_view::npos)
        return 0;
    int32_t count = 0;
    for (std::size_t i = point + 1; i < decimalText.size(); ++i) {
        if (decimalText[i] < '0' || decimalText[i] > '9')
            break;
        ++count;
    }
    return count;
}

} // namespace

std::string Culture::CurrentName() { return Current()->name; }

bool Culture::SetCurrent(std::string_view name) {
    std::shared_ptr<const CultureState> next;
    if (name.empty()) {
        next = MakeInvariant();
    } else {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale =
            icu::Locale::forLanguageTag(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
        if (U_FAILURE(status) || locale.isBogus())
            return false;
        std::string tag = locale.toLanguageTag<std::string>(status);
        if (U_FAILURE(status))
            return false;
        next = MakeState(locale, std::move(tag));
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = std::move(next);
    return true;
}

std::string Culture::DecimalSeparator() { return Current()->decimalSeparator; }

std::string Culture::FormatInteger(std::int64_t value, bool bGrouping) {
    const auto state = Current();
    UErrorCode status = U_ZERO_ERROR;
    const auto& formatter = bGrouping ? state->integer : state->integerNoGroups;
    const icu::UnicodeString text = formatter.formatInt(value, status).toString(status);
    return U_FAILURE(status) ? std::string() : ToUtf8(text);
}

std::string Culture::FormatFixed(double value, int iFractionDigits, bool bGrouping) {
    const auto state = Current();
    if (iFractionDigits <= 0 && bGrouping)
        return Format(state->integer, value);
    if (iFractionDigits <= 0)
        return Format(state->integerNoGroups, value);
    const int digits = iFractionDigits > 15 ? 15 : iFractionDigits;
    auto formatter = state->base.precision(number::Precision::fixedFraction(digits));
    return Format(bGrouping ? formatter : formatter.grouping(UNUM_GROUPING_OFF), value);
}

std::string Culture::FormatUpTo(double value, int iMaxFractionDigits, bool bGrouping) {
    const auto state = Current();
    const int digits = iMaxFractionDigits <= 0 ? 0 : iMaxFractionDigits > 15 ? 15 : iMaxFractionDigits;
    auto formatter = state->base.precision(number::Precision::maxFraction(digits));
    return Format(bGrouping ? formatter : formatter.grouping(UNUM_GROUPING_OFF), value);
}

std::optional<std::string> Culture::FormatDecimal(std::string_view decimalText, bool bGrouping) {
    if (decimalText.empty())
        return std::nullopt;
    const auto state = Current();
    // The text's own digits decide the precision: minFraction pads to the fraction digits it
    // wrote ("1.50" stays two places) and never rounds. The sign is shown as written.
    auto formatter =
        state->base.sign(UNUM_SIGN_AUTO).precision(number::Precision::minFraction(FractionDigits(decimalText)));
    if (!bGrouping)
        formatter = formatter.grouping(UNUM_GROUPING_OFF);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        formatter
            .formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())), status)
            .toString(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return ToUtf8(text);
}

int Culture::CompareIgnoreCase(std::string_view a, std::string_view b) {
    const auto ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    const auto ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT);
}

bool Culture::IsValidUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::optional<Culture::Match> Culture::FindIgnoreCase(std::string_view text, std::string_view word,
                                                      std::size_t from) {
    if (word.empty() || from >= text.size() || text.size() > static_cast<std::size_t>(INT32_MAX))
        return std::nullopt;
    icu::UnicodeString folded =
        icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
    const int32_t characters = folded.countChar32();
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // Windows of the word's length in characters, walked over the UTF-8 bytes themselves so the
    // offsets stay exact even where the text holds invalid sequences.
    for (auto start = static_cast<int32_t>(from); start < length;) {
        int32_t end = start;
        int32_t count = 0;
        while (count < characters && end < length) {
            UChar32 c = 0;
            U8_NEXT(bytes, end, length, c);
            ++count;
        }
        if (count < characters)
            break;
        icu::UnicodeString window =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data() + start, end - start));
        if (window.foldCase(U_FOLD_CASE_DEFAULT) == folded)
            return Match{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
        UChar32 skipped = 0;
        U8_NEXT(bytes, start, length, skipped);
    }
    return std::nullopt;
}

std::optional<std::string> Culture::CurrencySymbolForCode(std::string_view code) {
    if (code.size() != 3)
        return std::nullopt;
    const std::string wanted(code);
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* id = uloc_getAvailable(i);
        const icu::Locale locale(id);
        const char* country = locale.getCountry();
        // A specific culture names a country; numeric UN regions ("001", "419") have no currency.
        if (country[0] == '\0' || (country[0] >= '0' && country[0] <= '9'))
            continue;
        UErrorCode status = U_ZERO_ERROR;
        UChar currency[4] = {};
        ucurr_forLocale(id, currency, 4, &status);
        if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
            continue;
        if (ToUtf8(icu::UnicodeString(currency)) != wanted)
            continue;
        UBool isChoiceFormat = false;
        int32_t length = 0;
        const UChar* symbol = ucurr_getName(currency, id, UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
        if (U_FAILURE(status) || symbol == nullptr)
            continue;
        return ToUtf8(icu::UnicodeString(symbol, length));
    }
    return std::nullopt;
}

} // namespace Platform
