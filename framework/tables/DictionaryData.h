#pragma once
// The global one-row-per-key table of a row class. A row class derives from
// DictionaryData<TKey, Itself> and names its key field by overriding dataKey(); each such class
// owns exactly one table, created empty on first use and living for the process. Main thread only.

#include "framework/tables/CSVData.h"
#include "framework/tables/OrderedMap.h"
#include "framework/tables/TableLoader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Tolvan {

template <class TKey, class TValue> class DictionaryData {
public:
    // Builds the row of one data line, or nullptr to skip the line; may throw to fail the row.
    using Parser = std::function<std::shared_ptr<TValue>(const CSVData&, int)>;
    // Resolves the column indexes the parser needs; false stops the load.
    using CachingFunc = std::function<bool(const CSVData&)>;

    virtual ~DictionaryData() = default;

    // The key this row is filed under.
    virtual TKey dataKey() const = 0;

    // Replaces the table with the rows of the text. Of rows with equal keys the first stays; the
    // others are logged and skipped, as are rows whose parser throws. False (with an empty table)
    // when the parser is absent, the text cannot be parsed or the precache step refuses.
    static bool LoadData(std::optional<std::string_view> argData, const Parser& argParser,
                         const CachingFunc& argCachingFunc) {
        auto& table = s_dicData();
        table.Clear();
        return detail::LoadRows<TValue>(argData, argParser, argCachingFunc, [&](std::shared_ptr<TValue> row) {
            const TKey key = row->dataKey();
            if (table.Contains(key))
                throw detail::DuplicateKeyError(key);
            table.TryAdd(key, std::move(row));
        });
    }

    // The row under the key, or nullptr. Rows are shared: one kept past a reload stays valid.
    static std::shared_ptr<TValue> GetDataInternal(const TKey& newKey) {
        const auto* row = s_dicData().Find(newKey);
        return row == nullptr ? nullptr : *row;
    }

protected:
    // The table, in text order of the rows.
    static OrderedMap<TKey, std::shared_ptr<TValue>>& s_dicData() {
        static OrderedMap<TKey, std::shared_ptr<TValue>> table;
        return table;
    }
};

} // namespace Tolvan
