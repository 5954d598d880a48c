#pragma once
// Safe reading of the JSON documents the engine and the game load (templates, sprites, tables):
// a nesting limit at parse time, so no later recursive step over the tree can exhaust the
// stack, and integer fields that refuse numbers they cannot hold, since converting such a number
// is undefined. Failures throw std::invalid_argument with a message naming the field.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Deepest nesting of arrays and objects a loaded document may have. A template object nests
// two levels per child ("children" array, child object), so this allows far deeper trees than
// any recipe needs while keeping recursion over the tree shallow.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; throws nlohmann's parse_error for malformed text and std::invalid_argument when
// arrays and objects nest deeper than `maxDepth`.
inline nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth = kMaxJsonDepth) {
    const auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // `depth` counts the arrays and objects around the one that starts.
        if (depth >= maxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                 event == nlohmann::json::parse_event_t::array_start))
            throw std::invalid_argument("the JSON nests deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), limit);
}

// The number `value` as an `Int`, a fraction cut off as a plain conversion would. Throws when
// `value` is no number or a number outside the range of `Int`.
template <class Int> Int JsonInteger(const nlohmann::json& value, std::string_view field) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
    using Limits = std::numeric_limits<Int>;
    const auto refuse = [&value, field]() -> Int {
        throw std::invalid_argument("\"" + std::string(field) + "\" " + value.dump() + " does not fit " +
                                    (Limits::is_signed ? "a signed " : "an unsigned ") +
                                    std::to_string(Limits::digits + (Limits::is_signed ? 1 : 0)) +
                                    "-bit integer");
    };
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(Limits::max()) ? static_cast<Int>(number) : refuse();
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if constexpr (Limits::is_signed)
            return number >= static_cast<std::int64_t>(Limits::min()) &&
                           number <= static_cast<std::int64_t>(Limits::max())
                       ? static_cast<Int>(number)
                       : refuse();
        else
            return number >= 0 && static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(Limits::max())
                       ? static_cast<Int>(number)
                       : refuse();
    }
    if (value.is_number_float()) {
        // 2^digits is exact as a double: the whole parts below it (and, signed, from -2^digits
        // on) are representable.
        const double number = std::trunc(value.get<double>());
        const double bound = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
        const bool fits = number >= (Limits::is_signed ? -bound : 0.0) && number < bound;
        return fits ? static_cast<Int>(number) : refuse();
    }
    throw std::invalid_argument("\"" + std::string(field) + "\" must be a number, not " + value.type_name());
}

} // namespace Engine
