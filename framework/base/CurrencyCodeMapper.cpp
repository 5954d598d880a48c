#include "framework/base/CurrencyCodeMapper.h"

#include "platform/culture/Culture.h"

namespace Tolvan {

std::map<std::string, std::string, std::less<>>& CurrencyCodeMapper::s_dicSymbolsByCode() {
    static std::map<std::string, std::string, std::less<>> symbols;
    return symbols;
}

std::optional<std::string> CurrencyCodeMapper::GetCurrencySymbolByCode(std::string_view argCode) {
    auto& cache = s_dicSymbolsByCode();
    if (const auto found = cache.find(argCode); found != cache.end())
        return found->second;
    // An unused code is not cached: the scan is rare and the cache stays a map of symbols.
    std::optional<std::string> symbol = Platform::Culture::CurrencySymbolForCode(argCode);
    if (symbol)
        cache.emplace(std::string(argCode), *symbol);
    return symbol;
}

} // namespace Tolvan
