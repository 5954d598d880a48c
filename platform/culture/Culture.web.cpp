// The browser form of Culture, without ICU: the current culture starts as the browser's language
// (the page puts navigator.language in LANG), numbers are written by PlainNumberText with the
// marks of the culture's language (a language it does not know writes "1,234.5", as the game's
// five languages do), and case folding, the one Unicode table the game needs beyond that, is the
// browser's own (upper then lower case, which folds "ß" to "ss" as full folding does).
#include "platform/culture/Culture.h"
#include "platform/culture/PlainNumberText.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <mutex>

namespace Platform {

namespace {

struct CultureState {
    std::string name;
    NumberMarks marks;
};

// A well-formed BCP 47 tag: letters, digits and hyphens, subtags of 1 to 8 characters, the
// first of 2 to 8 letters.
bool IsLanguageTag(std::string_view tag) {
    std::size_t start = 0;
    bool first = true;
    while (start <= tag.size()) {
        const std::size_t end = std::min(tag.find('-', start), tag.size());
        const std::size_t length = end - start;
        if (length < 1 || length > 8 || (first && length < 2))
            return false;
        for (std::size_t i = start; i < end; ++i) {
            const char c = tag[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter && !(!first && c >= '0' && c <= '9'))
                return false;
        }
        first = false;
        start = end + 1;
    }
    return true;
}

CultureState MakeState(std::string name) {
    CultureState state;
    state.marks = PlainNumberText::MarksFor(name).value_or(NumberMarks{});
    state.name = std::move(name);
    return state;
}

// LANG as the page set it ("ko_KR.UTF-8"), as a tag ("ko-KR"); invariant without one.
CultureState MakeSystem() {
    const char* lang = std::getenv("LANG");
    std::string tag = lang != nullptr ? lang : "";
    tag = tag.substr(0, tag.find('.'));
    for (char& c : tag)
        if (c == '_')
            c = '-';
    if (tag.empty() || tag == "C" || tag == "POSIX" || !IsLanguageTag(tag))
        return MakeState("");
    return MakeState(tag);
}

std::mutex g_mutex;
std::optional<CultureState> g_state;

CultureState Current() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_state)
        g_state = MakeSystem();
    return *g_state;
}

// `text` folded by the browser; invalid UTF-8 arrives as U+FFFD.
std::string Fold(std::string_view text) {
    const std::string copy(text);
    char* folded = reinterpret_cast<char*>(EM_ASM_INT(
        {
            const s = UTF8ToString($0, $1).toUpperCase().toLowerCase();
            const size = lengthBytesUTF8(s) + 1;
            const out = _malloc(size);
            stringToUTF8(s, out, size);
            return out;
        },
        copy.data(), copy.size()));
    std::string out = folded != nullptr ? folded : "";
    std::free(folded);
    return out;
}

} // namespace

std::string Culture::CurrentName() { return Current().name; }

bool Culture::SetCurrent(std::string_view name) {
    if (!name.empty() && !IsLanguageTag(name))
        return false;
    CultureState next = MakeState(std::string(name));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = std::move(next);
    return true;
}

std::string Culture::DecimalSeparator() { return Current().marks.decimal; }

std::string Culture::FormatInteger(std::int64_t value, bool bGrouping) {
    return PlainNumberText::Integer(value, Current().marks, bGrouping);
}

std::string Culture::FormatFixed(double value, int iFractionDigits, bool bGrouping) {
    return PlainNumberText::Fixed(value, iFractionDigits, Current().marks, bGrouping);
}

std::string Culture::FormatUpTo(double value, int iMaxFractionDigits, bool bGrouping) {
    return PlainNumberText::UpTo(value, iMaxFractionDigits, Current().marks, bGrouping);
}

std::optional<std::string> Culture::FormatDecimal(std::string_view decimalText, bool bGrouping) {
    return PlainNumberText::Decimal(decimalText, Current().marks, bGrouping);
}

int Culture::CompareIgnoreCase(std::string_view a, std::string_view b) {
    return Fold(a).compare(Fold(b));
}

bool Culture::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3Fu);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::optional<Culture::Match> Culture::FindIgnoreCase(std::string_view text, std::string_view word,
                                                      std::size_t from) {
    if (word.empty() || from >= text.size())
        return std::nullopt;
    const std::string folded = Fold(word);
    std::size_t characters = 0;
    for (char c : word)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    const auto next = [&](std::size_t at) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        return at;
    };
    for (std::size_t start = from; start < text.size(); start = next(start)) {
        std::size_t end = start;
        std::size_t count = 0;
        while (count < characters && end < text.size()) {
            end = next(end);
            ++count;
        }
        if (count < characters)
            break;
        if (Fold(text.substr(start, end - start)) == folded)
            return Match{start, end - start};
    }
    return std::nullopt;
}

std::optional<std::string> Culture::CurrencySymbolForCode(std::string_view code) {
    if (code.size() != 3)
        return std::nullopt;
    const std::string wanted(code);
    // The browser's own symbol for the code, as a region that uses it writes it (the
    // narrow symbol); a code no region uses comes back as itself.
    char* symbol = reinterpret_cast<char*>(EM_ASM_INT(
        {
            try {
                const code = UTF8ToString($0);
                const part = new Intl.NumberFormat('en', {style: 'currency', currency: code,
                                                          currencyDisplay: 'narrowSymbol'})
                                 .formatToParts(1)
                                 .find(function(p) { return p.type === 'currency'; });
                if (!part || part.value === code)
                    return 0;
                const size = lengthBytesUTF8(part.value) + 1;
                const out = _malloc(size);
                stringToUTF8(part.value, out, size);
                return out;
            } catch (e) {
                return 0;
            }
        },
        wanted.c_str()));
    if (symbol == nullptr)
        return std::nullopt;
    std::string out = symbol;
    std::free(symbol);
    return out;
}

} // namespace Platform
