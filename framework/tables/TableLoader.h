#pragma once
// Internal to framework/tables: the load loop shared by the keyed tables.

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/tables/CSVData.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tolvan::detail {

template <class T, class = void> struct IsStreamable : std::false_type {};
template <class T>
struct IsStreamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// The error a one-row-per-key table reports for a second row under a key.
template <class TKey> std::invalid_argument DuplicateKeyError(const TKey& key) {
    std::string text = "An item with the same key has already been added.";
    if constexpr (IsStreamable<TKey>::value) {
        std::ostringstream out;
        out << key;
        text += " Key: " + out.str();
    }
    return std::invalid_argument(text);
}

// Parses `argData`, runs the precache step, then hands each parsed row to `addRow`, which may
// throw to reject it. A row whose parser or addRow fails is logged and skipped. False when the
// parser is absent, the text cannot be parsed or the precache step refuses.
template <class TValue, class AddRow>
bool LoadRows(std::optional<std::string_view> argData,
              const std::function<std::shared_ptr<TValue>(const CSVData&, int)>& argParser,
              const std::function<bool(const CSVData&)>& argCachingFunc, AddRow&& addRow) {
    if (!argParser)
        return false;
    CSVData csv;
    if (!csv.ParseCSV(argData))
        return false;
    if (argCachingFunc) {
        bool cached = false;
        try {
            cached = argCachingFunc(csv);
        } catch (const std::exception& error) {
            DebugEmpty::LogError(error.what());
        }
        if (!cached) {
            DebugEmpty::LogErrorFormat("load precaching failed. table = [{0}]", *argData);
            return false;
        }
    }
    for (int line = 1; line < csv.GetLineCount(); ++line) {
        try {
            std::shared_ptr<TValue> row = argParser(csv, line);
            if (row)
                addRow(std::move(row));
        } catch (const std::exception& error) {
            DebugEmpty::LogErrorFormat("load row failed. table = [{0}], row = [{1}]\nerror = {2}", *argData, line,
                                       error.what());
        } catch (...) {
            DebugEmpty::LogErrorFormat("load row failed. table = [{0}], row = [{1}]\nerror = {2}", *argData, line,
                                       "unknown error");
        }
    }
    return true;
}

// What the keyed tables share: the row's key, the parser and precache types, and one static
// table of type Store per row class TValue, created empty on first use.
template <class TKey, class TValue, class Store> class KeyedTable {
public:
    // Builds the row of one data line, or nullptr to skip the line; may throw to fail the row.
    using Parser = std::function<std::shared_ptr<TValue>(const CSVData&, int)>;
    // Resolves the column indexes the parser needs; false stops the load.
    using CachingFunc = std::function<bool(const CSVData&)>;

    virtual ~KeyedTable() = default;

    // The key this row is filed under.
    virtual TKey dataKey() const = 0;

protected:
    // The table, in text order of the rows. Lives for the process.
    static Store& s_dicData() {
        static Store table;
        return table;
    }

    // Empties the table, then loads it, filing each row with addRow(table, key, row).
    template <class AddRow>
    static bool LoadInto(std::optional<std::string_view> argData, const Parser& argParser,
                         const CachingFunc& argCachingFunc, AddRow addRow) {
        Store& table = s_dicData();
        table.Clear();
        return LoadRows<TValue>(argData, argParser, argCachingFunc, [&](std::shared_ptr<TValue> row) {
            const TKey key = row->dataKey();
            addRow(table, key, std::move(row));
        });
    }
};

} // namespace Tolvan::detail
