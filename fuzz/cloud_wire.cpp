// Cloud variables as `zibber serve` and the game read them off the wire, from arbitrary text: no
// crash, and whatever one end accepts is written back and read again to the same variable, so
// the two ends can never disagree about a value.

#include "platform/gameservices/CloudWire.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json json = nlohmann::json::parse(
        reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (json.is_discarded())
        return 0;
    std::string error;
    const auto variable = Platform::FromWire(json, error);
    if (!variable) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const auto again = Platform::FromWire(nlohmann::json::parse(Platform::ToWire(*variable).dump()), error);
    if (!again || again->key != variable->key || again->policy != variable->policy ||
        again->entry.writtenAtMs != variable->entry.writtenAtMs ||
        !(again->entry.value == variable->entry.value))
        std::abort();
    return 0;
}
