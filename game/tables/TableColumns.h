#pragma once
// Internal to the game's row classes: the precache step they share. Each row class keeps the
// column names of its table in column order and resolves them, once per load, into indexes.

#include "framework/tables/CSVData.h"

#include <array>
#include <cstddef>

namespace Zibber::detail {

// Resolves every name into `indexes` in order; false at the first name the header lacks (the
// reader logs it), leaving the remaining indexes as they were.
template <std::size_t N>
bool ResolveColumns(const Tolvan::CSVData& csv, const std::array<const char*, N>& names,
                    std::array<int, N>& indexes) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!csv.TryParseColumnIndex(names[i], indexes[i]))
            return false;
    }
    return true;
}

} // namespace Zibber::detail
