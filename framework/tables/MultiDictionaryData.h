#pragma once
// The global grouped table of a row class: every row is kept, listed under its key in text order
// (the bullet rows of one volley share the group id). A row class derives from
// MultiDictionaryData<TKey, Itself> and overrides dataKey(); each such class owns exactly one
// table, created empty on first use and living for the process. Main thread only.

#include "framework/tables/CSVData.h"
#include "framework/tables/MultiDictionary.h"
#include "framework/tables/TableLoader.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Tolvan {

template <class TKey, class TValue>
class MultiDictionaryData
    : public detail::KeyedTable<TKey, TValue, MultiDictionary<TKey, std::shared_ptr<TValue>>> {
    using Base = detail::KeyedTable<TKey, TValue, MultiDictionary<TKey, std::shared_ptr<TValue>>>;

public:
    // The rows of one key, in text order.
    using RowList = std::vector<std::shared_ptr<TValue>>;

    // Replaces the table with the rows of the text, all rows of a key kept in text order. Rows
    // whose parser throws are logged and skipped. False (with an empty table) when the parser is
    // absent, the text cannot be parsed or the precache step refuses.
    static bool LoadData(std::optional<std::string_view> argData, const typename Base::Parser& argParser,
                         const typename Base::CachingFunc& argCachingFunc) {
        return Base::LoadInto(argData, argParser, argCachingFunc,
                              [](auto& table, const TKey& key, auto row) { table.Add(key, std::move(row)); });
    }

    // The rows under the key, or nullptr when there are none. Transient: valid until the next load
    // of this table; the rows themselves are shared and may be kept.
    static const RowList* GetDataInternal(const TKey& newKey) { return Base::s_dicData().Find(newKey); }
};

} // namespace Tolvan
