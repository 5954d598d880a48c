#pragma once
// The global grouped table of a row class: every row is kept, listed under its key in text order
// (the bullet rows of one volley share the group id). A row class derives from
// MultiDictionaryData<TKey, Itself> and overrides dataKey(); each such class owns exactly one
// table, created empty on first use and living for the process. Main thread only.

#include "framework/tables/CSVData.h"
#include "framework/tables/MultiDictionary.h"
#include "framework/tables/TableLoader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Tolvan {

template <class TKey, class TValue> class MultiDictionaryData {
public:
    // Builds the row of one data line, or nullptr to skip the line; may throw to fail the row.
    using Parser = std::function<std::shared_ptr<TValue>(const CSVData&, int)>;
    // Resolves the column indexes the parser needs; false stops the load.
    using CachingFunc = std::function<bool(const CSVData&)>;
    using RowList = std::vector<std::shared_ptr<TValue>>;

    virtual ~MultiDictionaryData() = default;

    // The key this row is listed under.
    virtual TKey dataKey() const = 0;

    // Replaces the table with the rows of the text, all rows of a key kept in text order. Rows
    // whose parser throws are logged and skipped. False (with an empty table) when the parser is
    // absent, the text cannot be parsed or the precache step refuses.
    static bool LoadData(std::optional<std::string_view> argData, const Parser& argParser,
                         const CachingFunc& argCachingFunc) {
        auto& table = s_dicData();
        table.Clear();
        return detail::LoadRows<TValue>(argData, argParser, argCachingFunc, [&](std::shared_ptr<TValue> row) {
            const TKey key = row->dataKey();
            table.Add(key, std::move(row));
        });
    }

    // The rows under the key, or nullptr when there are none. Transient: valid until the next load
    // of this table; the rows themselves are shared and may be kept.
    static const RowList* GetDataInternal(const TKey& newKey) { return s_dicData().Find(newKey); }

protected:
    // The table, keys in text order of their first rows.
    static MultiDictionary<TKey, std::shared_ptr<TValue>>& s_dicData() {
        static MultiDictionary<TKey, std::shared_ptr<TValue>> table;
        return table;
    }
};

} // namespace Tolvan
