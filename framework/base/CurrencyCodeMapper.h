#pragma once
// Currency symbols by ISO 4217 code, from the platform's regional data. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvan {

class CurrencyCodeMapper {
public:
    // The symbol that the first specific culture whose region uses argCode writes ("USD" gives
    // "$"); nullopt when no region uses it. Found symbols are cached for the process.
    static std::optional<std::string> GetCurrencySymbolByCode(std::string_view argCode);

private:
    // Symbols found so far, by code; created on first use, lives for the process.
    static std::map<std::string, std::string, std::less<>>& s_dicSymbolsByCode();
};

} // namespace Tolvan
