#pragma once
// The global keyed table of a row class whose loading is left to a loader function instead of
// the CSV reader. A row class derives from BaseData<TKey, Itself>; each such class owns one table
// and one loader event, created empty on first use and living for the process. Main thread only.

#include "framework/events/EventEx.h"
#include "framework/tables/OrderedMap.h"

#include <memory>
#include <string>

namespace Tolvan {

template <class TKey, class TValue> class BaseData {
public:
    // Fills the table from a text; answers whether it succeeded.
    using DataLoader = EventEx::Check<bool, std::string>;

    virtual ~BaseData() = default;

    // The table. Loaders fill it; it is never emptied behind their back.
    static OrderedMap<TKey, std::shared_ptr<TValue>>& dictionary() { return s_dicData(); }

    // The row under the key, or nullptr. Rows are shared and may be kept.
    static std::shared_ptr<TValue> GetData(const TKey& newKey) {
        const auto* row = s_dicData().Find(newKey);
        return row == nullptr ? nullptr : *row;
    }

    // Calls `dataLoader` with the text and gives its result (the last handler's); false when the
    // loader is absent. A loader that throws passes its failure to the caller.
    static bool LoadData(const std::string& szData, const DataLoader& dataLoader) {
        if (dataLoader.isEmpty())
            return false;
        return dataLoader.Invoke(szData);
    }

    // The loader a row class registers for others to call.
    static EventEx::TypeCheck<bool, std::string>& s_dataLoader() {
        static EventEx::TypeCheck<bool, std::string> loader;
        return loader;
    }

protected:
    static OrderedMap<TKey, std::shared_ptr<TValue>>& s_dicData() {
        static OrderedMap<TKey, std::shared_ptr<TValue>> table;
        return table;
    }
};

} // namespace Tolvan
