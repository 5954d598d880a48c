#pragma once
// A keyed table read from a JSON text resource: a JSON array of rows, each filed under its Id.
// TValue is the row class itself, derived from JsonData<TKey, TValue>, default-constructible and
// read and written by nlohmann-json (from_json / to_json, which fill and write its Id field).
// Each row class owns one table, absent until its first load. Rows are shared: one kept past a
// reload stays valid. Main thread only. Header only; users link Zibber::tolvan_persistence.

#include "engine/core/JsonRead.h"
#include "engine/core/Resources.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"
#include "framework/tables/JsonRowNumbers.h"
#include "framework/tables/OrderedMap.h"
#include "framework/tables/ProtectedText.h"
#include "framework/tables/TableLoader.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvan {

template <class TKey, class TValue> class JsonData {
public:
    // The table: Id -> row, in array order.
    using Table = OrderedMap<TKey, std::shared_ptr<TValue>>;

    // An object with the one field "array": the form in which JSON arrays are read and written.
    template <class T> struct Wrapper {
        std::vector<T> array;

        friend void to_json(nlohmann::json& tree, const Wrapper& wrapper) {
            tree = nlohmann::json::object();
            tree["array"] = wrapper.array;
        }
        friend void from_json(const nlohmann::json& tree, Wrapper& wrapper) {
            wrapper.array = tree.at("array").template get<std::vector<T>>();
        }
    };

    virtual ~JsonData() = default;

    // The row's key, read from and written to its JSON field.
    virtual TKey Id() const = 0;
    virtual void Id(TKey value) = 0;

    // The table, or nullptr before the first load. Transient across loads.
    static const Table* table() { return s_table() ? &*s_table() : nullptr; }

    // Replaces the table with the rows of the resource `fileName`. An unreadable resource or text
    // is logged and keeps the previous table (an empty one when there was none). Two rows with
    // the same Id throw std::invalid_argument to the caller, keeping the previous table too.
    static void LoadTable(std::string_view fileName, bool argEncrypted) {
        const std::string text = LoadFileFromResources(fileName, argEncrypted);
        if (text.empty()) {
            DebugEmpty::LogErrorFormat("{0}.Load({1}, {2}) is failed - loading failed", RowTypeName(),
                                       fileName, argEncrypted);
        } else if (std::optional<std::vector<TValue>> rows = getJsonArray(text)) {
            Table loaded;
            for (TValue& row : *rows) {
                const TKey key = row.Id();
                if (!loaded.TryAdd(key, std::make_shared<TValue>(std::move(row))))
                    throw detail::DuplicateKeyError(key);
            }
            s_table() = std::move(loaded);
        } else {
            DebugEmpty::LogErrorFormat("{0}.Load({1}, {2}) is failed - the text is no JSON array of rows",
                                       RowTypeName(), fileName, argEncrypted);
        }
        if (!s_table())
            s_table() = Table();
    }

    // The text of the text resource at `fileName`, or "" when there is none. With isEncrypted the
    // resource holds the text in the protected form of ProtectedText, opened with the resource
    // key; a resource that does not open gives "".
    static std::string LoadFileFromResources(std::string_view fileName, bool isEncrypted) {
        std::optional<std::string> text = Engine::Resources::LoadText(fileName);
        if (!text)
            return {};
        if (!isEncrypted)
            return std::move(*text);
        return ProtectedText::Open(fileName, *text).value_or(std::string());
    }

    // The row with that key, or nullptr.
    static std::shared_ptr<TValue> GetTableDataInternal(const TKey& argKey) {
        if (!s_table())
            return nullptr;
        const std::shared_ptr<TValue>* row = s_table()->Find(argKey);
        return row == nullptr ? nullptr : *row;
    }

    // The rows of a JSON array text, read as the field "array" of a Wrapper; nullopt when the
    // text is no JSON value or its rows cannot be read, as when a number does not fit the integer
    // field it fills or the text nests deeper than Engine::kMaxJsonDepth. The text is parsed on
    // its own before it is wrapped, so it can only ever be the array's value.
    static std::optional<std::vector<TValue>> getJsonArray(std::string_view json) {
        try {
            nlohmann::json wrapped = nlohmann::json::object();
            wrapped["array"] = Engine::ParseJsonLimited(json);
            if (wrapped["array"].is_array())
                for (const nlohmann::json& row : wrapped["array"])
                    detail::CheckRowNumbers<TValue>(row);
            return wrapped.template get<Wrapper<TValue>>().array;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The JSON text of a Wrapper holding `array`: an object with the one key "array".
    static std::string arrayToJson(const std::vector<TValue>& array) {
        nlohmann::json tree = Wrapper<TValue>{array};
        return tree.dump();
    }

private:
    static std::optional<Table>& s_table() {
        static std::optional<Table> table;
        return table;
    }
    static const std::string& RowTypeName() { return EventEx::detail::TypeName<TValue>(); }
};

} // namespace Tolvan
