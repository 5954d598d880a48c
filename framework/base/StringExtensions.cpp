#include "framework/base/StringExtensions.h"

#include "framework/diagnostics/DebugEmpty.h"

namespace Tolvan {

namespace StringExtensions {

namespace {
bool IsSchemeChar(char c, bool bFirst) {
    const bool bLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (bFirst)
        return bLetter;
    return bLetter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The length of the scheme before its ':', or 0 when the text does not begin with one.
std::size_t SchemeLength(std::string_view url) {
    std::size_t i = 0;
    while (i < url.size() && IsSchemeChar(url[i], i == 0))
        ++i;
    return (i > 0 && i < url.size() && url[i] == ':') ? i : 0;
}
} // namespace

std::string Attach(std::string_view source, std::string_view add, std::string_view delimeter) {
    if (source.empty())
        return std::string(add);
    if (add.empty())
        return std::string(source);
    std::string joined;
    joined.reserve(source.size() + delimeter.size() + add.size());
    joined.append(source).append(delimeter).append(add);
    return joined;
}

std::string GetFileNameFromUrl(std::string_view url) {
    const std::size_t schemeLength = SchemeLength(url);
    std::string_view rest = schemeLength > 0 ? url.substr(schemeLength + 1) : std::string_view();
    // A one-letter scheme is a drive letter ("C:\..."), not an address.
    if (schemeLength < 2 || rest.empty()) {
        DebugEmpty::LogErrorFormat("StringExtensions.GetFileNameFromUrl({0}) is failed!", url);
        return std::string();
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        const std::size_t pathStart = rest.find_first_of("/\\", 2);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    // Addresses treat '\' like '/'; either one ends the name's search.
    const std::size_t lastSeparator = rest.find_last_of("/\\");
    const std::string_view name = lastSeparator == std::string_view::npos ? rest : rest.substr(lastSeparator + 1);
    if (name == "." || name == "..")
        return std::string();
    return std::string(name);
}

} // namespace StringExtensions

} // namespace Tolvan
