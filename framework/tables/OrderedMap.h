#pragma once
// A map that enumerates its entries in the order their keys were first added: the order of the
// rows in a table's text, which the spawner's stable sort and the tables' users rely on.
// Lookups go through a sorted index (TKey needs operator<); removal is linear, tables rarely remove.

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Tolvan {

template <class TKey, class TValue> class OrderedMap {
public:
    // A key with its value; entries keep the order of addition.
    using Entry = std::pair<TKey, TValue>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // The value under `key`, or nullptr. Transient: invalidated by the next change of the map.
    const TValue* Find(const TKey& key) const {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    TValue* Find(const TKey& key) {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    // Whether the key is present.
    bool Contains(const TKey& key) const { return m_index.count(key) != 0; }

    // Adds `value` under a new key and answers true; keeps the present value and answers false.
    bool TryAdd(const TKey& key, TValue value) {
        if (!m_index.emplace(key, m_entries.size()).second)
            return false;
        m_entries.emplace_back(key, std::move(value));
        return true;
    }

    // The value under `key`, added default-made at the end when the key is new.
    TValue& GetOrAdd(const TKey& key) {
        const auto [found, added] = m_index.emplace(key, m_entries.size());
        if (added)
            m_entries.emplace_back(key, TValue{});
        return m_entries[found->second].second;
    }

    // Removes the key and its value; false when the key is absent.
    bool Remove(const TKey& key) {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return false;
        const std::size_t position = found->second;
        m_index.erase(found);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < m_entries.size(); ++i)
            m_index[m_entries[i].first] = i;
        return true;
    }

    // Removes every entry.
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

    // The number of keys, and whether there are none.
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Entries in the order of addition.
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::map<TKey, std::size_t> m_index;
};

} // namespace Tolvan
