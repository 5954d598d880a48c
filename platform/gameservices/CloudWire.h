#pragma once
// The JSON form in which cloud variables travel between the game and `zibber serve`:
//   {"key": "CLOUD_BEST_RECORD", "type": "float", "policy": 1, "value": 50.0, "writtenAt": 1700000000000}
// Types are named "bool", "int", "long", "float", "double", "text" and "dateTime"; a text value
// travels as its padded Base64 (any bytes survive), a date-time as its tick count. Both ends parse
// with the same checks, so a value that one end accepts the other reads back bit for bit.

#include "platform/gameservices/CloudVariable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// One cloud variable as it travels: its key and policy with the entry.
struct CloudWireVariable {
    std::string key;
    CloudPolicy policy = CloudPolicy::Latest;
    CloudEntry entry;
};

// Bounds of what either end accepts.
inline constexpr std::size_t kCloudKeyMaxBytes = 64;
inline constexpr std::size_t kCloudTextMaxBytes = 16 * 1024; // a text value, decoded

// The wire name of the type `value` holds, and the type index of a wire name (nullopt if none).
const char* CloudTypeName(const CloudScalar& value);
std::optional<std::size_t> CloudTypeIndex(const std::string& name);

// Whether `key` can name a cloud variable: 1 to 64 bytes of letters, digits, '_', '-' and '.'.
bool IsValidCloudKey(const std::string& key);

nlohmann::json ToWire(const CloudWireVariable& variable);
// The variable `json` describes, or nullopt with the reason in `error` when any field is missing,
// of the wrong type or out of range (an int beyond 32 bits, a float beyond its range, a text over
// the bound or not Base64, a policy that is not 0, 1 or 2, an invalid key).
std::optional<CloudWireVariable> FromWire(const nlohmann::json& json, std::string& error);

} // namespace Platform
