/*
 * Translates cloud variables to and from JSON. ToWire writes the type by name and the value in a
 * form chosen by that type. FromWire goes the other way, checking the fields one after another and
 * stopping at the first bad one with a reason in the error text. The index of a type name in
 * kTypeNames equals the index of the CloudScalar alternative, and both directions depend on that.
 */
#include "platform/gameservices/CloudWire.h"

#include "platform/crypto/Base64.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

// In the order of CloudScalar's alternatives.
constexpr std::array<const char*, std::variant_size_v<CloudScalar>> kTypeNames = {
    "bool", "int", "long", "float", "double", "text", "dateTime"};

// A whole number that fits 64 signed bits, or nullopt. The JSON library keeps signed and unsigned
// integers apart and also counts unsigned ones as integers, hence the two tests. 1700000000000
// passes; 50.0 is a floating-point number and does not.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& json) {
    if (json.is_number_integer() && !json.is_number_unsigned())
        return json.get<std::int64_t>();
    if (json.is_number_unsigned() && json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(json.get<std::uint64_t>());
    return std::nullopt;
}

// Reads a value as the type with the given index, without converting between kinds: a bool given
// as 1 or an int given as "1" is refused. The case numbers follow the order of CloudScalar's
// alternatives, so they must change together with it.
std::optional<CloudScalar> ScalarFromWire(std::size_t type, const nlohmann::json& json) {
    switch (type) {
    case 0:
        if (json.is_boolean())
            return CloudScalar(json.get<bool>());
        return std::nullopt;
    case 1: {
        const auto whole = WholeNumber(json);
        // The range is checked while the number still has 64 bits; 2147483648 would otherwise
        // change its value in the cast.
        if (whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
            return CloudScalar(static_cast<std::int32_t>(*whole));
        return std::nullopt;
    }
    case 2: {
        const auto whole = WholeNumber(json);
        if (whole)
            return CloudScalar(*whole);
        return std::nullopt;
    }
    case 3: {
        // Whole numbers are accepted too, so 50 and 50.0 both give the float 50.
        if (!json.is_number())
            return std::nullopt;
        const double d = json.get<double>();
        // Converting a double beyond the float range is undefined behaviour, so 1e39 has to be
        // refused before the cast.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return CloudScalar(static_cast<float>(d));
    }
    case 4: {
        if (!json.is_number())
            return std::nullopt;
        const double d = json.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        return CloudScalar(d);
    }
    case 5: {
        if (!json.is_string())
            return std::nullopt;
        const auto bytes = Base64Decode(json.get_ref<const std::string&>());
        // The bound applies to the decoded bytes, not to the longer Base64 text.
        if (!bytes || bytes->size() > kCloudTextMaxBytes)
            return std::nullopt;
        return CloudScalar(std::string(bytes->begin(), bytes->end()));
    }
    case 6: {
        const auto whole = WholeNumber(json);
        if (whole)
            return CloudScalar(CloudTicks{*whole});
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

nlohmann::json ScalarToWire(const CloudScalar& value) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, CloudTicks>) {
                return x.ticks;
            } else if constexpr (std::is_same_v<T, std::string>) {
                // JSON strings must be valid UTF-8, while a text value may hold any bytes, so it
                // travels encoded.
                return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(x.data()), x.size()));
            } else if constexpr (std::is_same_v<T, float>) {
                // Every float has an exact double, so the narrowing in ScalarFromWire gives back
                // the same float.
                return static_cast<double>(x);
            } else {
                return x;
            }
        },
        value);
}

} // namespace

const char* CloudTypeName(const CloudScalar& value) {
    return kTypeNames[value.index()];
}

std::optional<std::size_t> CloudTypeIndex(const std::string& name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i])
            return i;
    return std::nullopt;
}

bool IsValidCloudKey(const std::string& key) {
    if (key.empty() || key.size() > kCloudKeyMaxBytes)
        return false;
    // Compares bytes with ASCII ranges, so the answer does not depend on the locale and any byte
    // of a non-ASCII letter is refused.
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

nlohmann::json ToWire(const CloudWireVariable& variable) {
    return nlohmann::json{{"key", variable.key},
                          {"type", CloudTypeName(variable.entry.value)},
                          {"policy", static_cast<int>(variable.policy)},
                          {"value", ScalarToWire(variable.entry.value)},
                          {"writtenAt", variable.entry.writtenAtMs}};
}

std::optional<CloudWireVariable> FromWire(const nlohmann::json& json, std::string& error) {
    // Checked first so that an array or a bare number gets its own message rather than one about
    // lacking fields.
    if (!json.is_object()) {
        error = "a variable is not an object";
        return std::nullopt;
    }
    const auto key = json.find("key");
    const auto type = json.find("type");
    const auto policy = json.find("policy");
    const auto value = json.find("value");
    const auto writtenAt = json.find("writtenAt");
    if (key == json.end() || type == json.end() || policy == json.end() || value == json.end() ||
        writtenAt == json.end()) {
        error = "a variable lacks key, type, policy, value or writtenAt";
        return std::nullopt;
    }
    // The key is validated before the messages below quote it, so those hold only plain characters
    // of bounded length.
    if (!key->is_string() || !IsValidCloudKey(key->get<std::string>())) {
        error = "a variable's key is not 1 to 64 letters, digits, '_', '-' or '.'";
        return std::nullopt;
    }
    CloudWireVariable variable;
    variable.key = key->get<std::string>();
    const auto typeIndex = type->is_string() ? CloudTypeIndex(type->get<std::string>()) : std::nullopt;
    if (!typeIndex) {
        error = "variable " + variable.key + " has no known type";
        return std::nullopt;
    }
    // Checked as a number before the cast, so 3 or 1.5 never becomes a CloudPolicy.
    const auto policyNumber = WholeNumber(*policy);
    if (!policyNumber || *policyNumber < 0 || *policyNumber > 2) {
        error = "variable " + variable.key + " has a policy other than 0, 1 or 2";
        return std::nullopt;
    }
    variable.policy = static_cast<CloudPolicy>(*policyNumber);
    const auto written = WholeNumber(*writtenAt);
    if (!written) {
        error = "variable " + variable.key + " has a writtenAt that is not a whole number";
        return std::nullopt;
    }
    variable.entry.writtenAtMs = *written;
    // The value comes last because the type index decides how it is read.
    auto scalar = ScalarFromWire(*typeIndex, *value);
    if (!scalar) {
        error = "variable " + variable.key + " has a value that is not a " + kTypeNames[*typeIndex];
        return std::nullopt;
    }
    variable.entry.value = std::move(*scalar);
    return variable;
}

} // namespace Platform
