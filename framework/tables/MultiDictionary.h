#pragma once
// A map from a key to the ordered list of values added under it. Keys enumerate in the order they
// were first added and values in the order of addition. Every present key has a non-empty list:
// the lists are only reachable read-only, and removing a list's last value removes its key.

#include "framework/tables/OrderedMap.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Tolvan {

template <class TKey, class TValue> class MultiDictionary {
public:
    // The values of one key, in the order of addition; never empty while in the map.
    using List = std::vector<TValue>;
    using const_iterator = typename OrderedMap<TKey, List>::const_iterator;

    // Empty. Copies are deep: a new list per key, holding the same values in the same order.
    MultiDictionary() = default;

    // Appends the value to the key's list, adding the key when it is new. Equal values repeat.
    void Add(const TKey& KeyElement, TValue ValueElement) {
        dictMultiMap.GetOrAdd(KeyElement).push_back(std::move(ValueElement));
    }

    // Removes the key with its whole list; false when the key is absent.
    bool RemoveKey(const TKey& KeyElement) { return dictMultiMap.Remove(KeyElement); }

    // Removes the first value equal to ValueElement from the key's list. True only when that
    // emptied the list, which also removes the key; false when the key is absent or values remain.
    bool Remove(const TKey& KeyElement, const TValue& ValueElement) {
        List* values = dictMultiMap.Find(KeyElement);
        if (values == nullptr)
            return false;
        const auto found = std::find(values->begin(), values->end(), ValueElement);
        if (found != values->end())
            values->erase(found);
        if (!values->empty())
            return false;
        dictMultiMap.Remove(KeyElement);
        return true;
    }

    // The number of keys.
    std::size_t CountKey() const { return dictMultiMap.size(); }

    // The keys, and copies of their lists, in the map's order.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(dictMultiMap.size());
        for (const auto& entry : dictMultiMap)
            keys.push_back(entry.first);
        return keys;
    }
    std::vector<List> Values() const {
        std::vector<List> values;
        values.reserve(dictMultiMap.size());
        for (const auto& entry : dictMultiMap)
            values.push_back(entry.second);
        return values;
    }

    // The key's list; throws std::out_of_range for an absent key. Transient: do not keep past a change.
    const List& operator[](const TKey& key) const {
        const List* values = dictMultiMap.Find(key);
        if (values == nullptr)
            throw std::out_of_range("MultiDictionary: the key is not present");
        return *values;
    }

    // The key's list, or nullptr. Transient: do not keep past a change.
    const List* Find(const TKey& key) const { return dictMultiMap.Find(key); }

    // True with a copy of the key's list in `values` when the key is present; `values` is left
    // alone otherwise.
    bool TryGetValue(const TKey& key, List& values) const {
        const List* found = dictMultiMap.Find(key);
        if (found == nullptr)
            return false;
        values = *found;
        return true;
    }

    // Whether the key is present.
    bool ContainsKey(const TKey& key) const { return dictMultiMap.Contains(key); }
    // Removes every key.
    void Clear() { dictMultiMap.Clear(); }

    // Pairs of key and list, in the map's order.
    const_iterator begin() const { return dictMultiMap.begin(); }
    const_iterator end() const { return dictMultiMap.end(); }

private:
    OrderedMap<TKey, List> dictMultiMap;
};

} // namespace Tolvan
