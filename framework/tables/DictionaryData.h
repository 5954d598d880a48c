#pragma once
// The global one-row-per-key table of a row class. A row class derives from
// DictionaryData<TKey, Itself> and names its key field by overriding dataKey(); each such class
// owns exactly one table, created empty on first use and living for the process. Main thread only.

#include "framework/tables/CSVData.h"
#include "framework/tables/OrderedMap.h"
#include "framework/tables/TableLoader.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Tolvan {

template <class TKey, class TValue>
class DictionaryData : public detail::KeyedTable<TKey, TValue, OrderedMap<TKey, std::shared_ptr<TValue>>> {
    using Base = detail::KeyedTable<TKey, TValue, OrderedMap<TKey, std::shared_ptr<TValue>>>;

public:
    // Replaces the table with the rows of the text. Of rows with equal keys the first stays; the
    // others are logged and skipped, as are rows whose parser throws. False (with an empty table)
    // when the parser is absent, the text cannot be parsed or the precache step refuses.
    static bool LoadData(std::optional<std::string_view> argData, const typename Base::Parser& argParser,
                         const typename Base::CachingFunc& argCachingFunc) {
        return Base::LoadInto(argData, argParser, argCachingFunc, [](auto& table, const TKey& key, auto row) {
            if (!table.TryAdd(key, std::move(row)))
                throw detail::DuplicateKeyError(key);
        });
    }

    // The row under the key, or nullptr. Rows are shared: one kept past a reload stays valid.
    static std::shared_ptr<TValue> GetDataInternal(const TKey& newKey) {
        const auto* row = Base::s_dicData().Find(newKey);
        return row == nullptr ? nullptr : *row;
    }
};

} // namespace Tolvan
