#pragma once
// Internal to framework/tables: keeps a JSON table's row reader from converting a number into an
// integer field that cannot hold it. nlohmann-json converts a floating number to an integer
// field with a plain cast, which is undefined when the number is out of the field's range, and
// wraps an integer that is too wide. The row class's fields are not known here, so they are
// found from the row class's own reading and writing: every floating number of the row is first
// read as 0.5, and the numbers that come back written as integers sit in integer fields. Those
// are then read with their whole part and must come back unchanged.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tolvan::detail {

// The JSON pointers of the number leaves under `tree`.
inline void CollectNumbers(const nlohmann::json& tree, const nlohmann::json::json_pointer& at,
                           std::vector<nlohmann::json::json_pointer>& numbers) {
    if (tree.is_number()) {
        numbers.push_back(at);
    } else if (tree.is_object()) {
        for (auto it = tree.begin(); it != tree.end(); ++it)
            CollectNumbers(it.value(), at / it.key(), numbers);
    } else if (tree.is_array()) {
        for (std::size_t i = 0; i < tree.size(); ++i)
            CollectNumbers(tree[i], at / i, numbers);
    }
}

// `row` read as a TValue and written back.
template <class TValue> nlohmann::json RoundTrip(const nlohmann::json& row) {
    return nlohmann::json(row.template get<TValue>());
}

// Whether two integer values are the same number. nlohmann-json compares a signed with an
// unsigned integer after a cast, so a wrapped value would pass as equal.
inline bool SameInteger(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_unsigned() == b.is_number_unsigned())
        return a == b;
    const nlohmann::json& signedOne = a.is_number_unsigned() ? b : a;
    const nlohmann::json& unsignedOne = a.is_number_unsigned() ? a : b;
    const auto value = signedOne.get<std::int64_t>();
    return value >= 0 && static_cast<std::uint64_t>(value) == unsignedOne.get<std::uint64_t>();
}

inline bool WrittenAsInteger(const nlohmann::json& tree, const nlohmann::json::json_pointer& at) {
    return tree.contains(at) && tree[at].is_number_integer();
}

// Throws std::invalid_argument when a number of `row` does not fit the integer field it fills.
// The JSON nesting is bounded by the caller's parse, which keeps the walk shallow.
template <class TValue> void CheckRowNumbers(const nlohmann::json& row) {
    std::vector<nlohmann::json::json_pointer> numbers;
    CollectNumbers(row, nlohmann::json::json_pointer(), numbers);
    if (numbers.empty())
        return;
    nlohmann::json probe = row;
    for (const auto& at : numbers)
        if (probe[at].is_number_float())
            probe[at] = 0.5;
    const nlohmann::json fields = RoundTrip<TValue>(probe);

    nlohmann::json wholes = probe;
    std::vector<nlohmann::json::json_pointer> integral;
    for (const auto& at : numbers) {
        if (!WrittenAsInteger(fields, at))
            continue;
        integral.push_back(at);
        const nlohmann::json& value = row[at];
        if (!value.is_number_float())
            continue;
        // 2^63 and 2^64 are exact doubles; beyond them no integer field holds the number.
        const double number = std::trunc(value.get<double>());
        if (number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            wholes[at] = static_cast<std::int64_t>(number);
        else if (number >= 0.0 && number < 18446744073709551616.0)
            wholes[at] = static_cast<std::uint64_t>(number);
        else
            throw std::invalid_argument("\"" + at.to_string() + "\" " + value.dump() + " does not fit its integer field");
    }
    if (integral.empty())
        return;
    const nlohmann::json back = RoundTrip<TValue>(wholes);
    for (const auto& at : integral)
        if (!WrittenAsInteger(back, at) || !SameInteger(back[at], wholes[at]))
            throw std::invalid_argument("\"" + at.to_string() + "\" " + row[at].dump() + " does not fit its integer field");
}

} // namespace Tolvan::detail
