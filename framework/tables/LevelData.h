#pragma once
// A list of records ordered by level, answering the record that applies at a level.

#include <type_traits>
#include <vector>

namespace Tolvan {

// A record that belongs to a level.
class ILevelData {
public:
    virtual ~ILevelData() = default;
    // The level this record belongs to.
    virtual int level() const = 0;
};

template <class T> class LevelData {
    static_assert(std::is_base_of_v<ILevelData, T>, "LevelData rows offer their level through ILevelData");

public:
    virtual ~LevelData() = default;

    // The first record whose level is greater than `level`; when none is, the last record;
    // nullptr for an empty list. Transient: invalidated by a change of m_data.
    const T* GetData(int level) const {
        if (m_data.empty())
            return nullptr;
        for (const T& entry : m_data) {
            if (entry.level() > level)
                return &entry;
        }
        return &m_data.back();
    }

    // The records, in the order they apply.
    std::vector<T> m_data;
};

} // namespace Tolvan
