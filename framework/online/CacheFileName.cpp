/*
 * Turns outside text into a plain file name in a fixed order: replace forbidden bytes, trim the
 * ends, guard device names, then shorten. The order matters, since trimming can uncover a device
 * name and the shortening must count the guard's extra byte. Cutting an address down to its last
 * segment is a separate step, whose result still has to go through MakeSafe.
 */
#include "framework/online/CacheFileName.h"

#include "framework/diagnostics/DebugEmpty.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace Tolvan {

namespace {

// Taking an unsigned char keeps UTF-8 bytes of 0x80 and above out of the `< 0x20` test, where a
// signed char would be negative and match.
bool IsForbidden(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
           c == '<' || c == '>' || c == '|';
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts are needed because std::toupper is undefined for negative values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Windows refuses these as file names, whatever follows the first dot.
bool IsReserved(std::string_view name) {
    // Without a dot, find gives npos and substr keeps the whole name. "con.txt" gives the stem
    // "con", which matches CON.
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : kDevices)
        if (SameNoCase(stem, device))
            return true;
    // Exactly three letters and one digit: "com1.txt" is reserved, "COM10" is not.
    if (stem.size() == 4 && std::isdigit(static_cast<unsigned char>(stem[3])) &&
        (SameNoCase(stem.substr(0, 3), "COM") || SameNoCase(stem.substr(0, 3), "LPT")))
        return true;
    return false;
}

// 32-bit FNV-1a, relying on unsigned wrap-around. The value is the same in every run, which
// std::hash does not promise, so a long name finds its file again after a restart.
std::uint32_t Fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// The longest prefix of at most `limit` bytes that does not end inside a UTF-8 sequence.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text.size();
    // text[cut] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut
    // would split a character. With limit 91 and a three-byte character at 90 to 92, cut steps
    // back to 90.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

std::string CacheFileName::MakeSafe(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (unsigned char c : name)
        safe += IsForbidden(c) ? '_' : static_cast<char>(c);
    // Text made only of dots and spaces, such as "..", is refused here. "../a" has become ".._a"
    // by now and ends as "_a".
    const std::size_t first = safe.find_first_not_of(". ");
    if (first == std::string::npos)
        return {};
    safe.erase(0, first);
    safe.erase(safe.find_last_not_of(". ") + 1);
    if (IsReserved(safe))
        safe.insert(0, 1, '_');
    // The mark is a dash and eight hex digits, nine bytes plus the terminator, so at most 91 bytes
    // of the name remain and the total stays within 100. The hash covers the original name, so
    // long names differing only in replaced characters also get different input to it.
    if (safe.size() > kMaxLength) {
        char mark[10];
        std::snprintf(mark, sizeof mark, "-%08x", static_cast<unsigned>(Fnv1a(name)));
        safe.resize(CutAtCharacter(safe, kMaxLength - 9));
        safe.erase(safe.find_last_not_of(". ") + 1); // the cut may leave a dot or space at the end
        safe += mark;
    }
    return safe;
}

std::string CacheFileName::GetFileNameFromUrl(std::string_view url) {
    std::size_t start = 0;
    if (url.rfind("http://", 0) == 0)
        start = 7;
    else if (url.rfind("https://", 0) == 0)
        start = 8;
    const std::size_t pathStart = start == 0 ? std::string_view::npos : url.find_first_of("/?#", start);
    if (start == 0 || pathStart == start) { // no scheme, or no host
        DebugEmpty::LogErrorFormat("StringExtensions.GetFileNameFromUrl({0}) is failed!", url);
        return {};
    }
    // A bare host, or one followed directly by a query or fragment, is a valid address without a
    // file name, so it gives "" without an error line.
    if (pathStart == std::string_view::npos || url[pathStart] != '/')
        return {};
    // When there is no query or fragment the npos minus pathStart is still a huge count, which
    // substr clamps to the end of the text.
    const std::string_view path = url.substr(pathStart, url.find_first_of("?#", pathStart) - pathStart);
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace Tolvan
