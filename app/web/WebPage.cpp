/*
 * Turns the window size, page origin and query string into one shared PageOptions, filled by
 * ReadOptions and handed out by reference through Options. Numeric options pass a range check, and
 * a value that fails it leaves the field's default in place.
 */
#include "app/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <limits>

namespace Zibber::WebPage {

namespace {

PageOptions g_options;

// The value of `name` in the page's query, or "" when absent.
std::string Query(const char* name) {
    // The script allocates this UTF-8 copy with _malloc, so it must be freed here once the
    // std::string holds the text.
    char* text = reinterpret_cast<char*>(EM_ASM_INT(
        {
            let value = "";
            try {
                value = new URLSearchParams(location.search).get(UTF8ToString($0)) || "";
            } catch (e) {
            }
            const size = lengthBytesUTF8(value) + 1;
            const out = _malloc(size);
            stringToUTF8(value, out, size);
            return out;
        },
        name));
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// A whole number within [low, high], or nullopt for anything else.
std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
    // The longest accepted value, -2147483648, has 11 characters; the cap also keeps strtoll far
    // from overflow.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // For 12abc, end stops on the a, so the text is refused rather than read as 12.
    if (end == nullptr || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

void ReadOptions() {
    g_options.width = EM_ASM_INT({ return Math.max(1, Math.round(window.innerWidth || 390)); });
    g_options.height = EM_ASM_INT({ return Math.max(1, Math.round(window.innerHeight || 844)); });
    // A page opened from a file reports its origin as the text "null", hence the protocol test.
    char* origin = reinterpret_cast<char*>(EM_ASM_INT({
        const o = (location.protocol === "http:" || location.protocol === "https:") ? location.origin : "";
        const size = lengthBytesUTF8(o) + 1;
        const out = _malloc(size);
        stringToUTF8(o, out, size);
        return out;
    }));
    g_options.servicesUrl = origin != nullptr ? origin : "";
    std::free(origin);
    if (auto seed = WholeNumber(Query("seed"), std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max()))
        g_options.seed = static_cast<std::int32_t>(*seed);
    if (auto sim = WholeNumber(Query("sim"), 0, std::numeric_limits<std::uint32_t>::max()))
        g_options.simSeed = static_cast<std::uint32_t>(*sim);
    // Zero is out of range, so ?bullets=0 starts no timed run.
    if (auto bullets = WholeNumber(Query("bullets"), 1, 100000))
        g_options.bullets = static_cast<int>(*bullets);
    // Just the exact text 0 turns ads off; ?ads=false keeps them.
    g_options.ads = Query("ads") != "0";
}

const PageOptions& Options() { return g_options; }

} // namespace Zibber::WebPage
