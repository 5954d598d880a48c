#pragma once
// Weighted lists: entries with a weight ("proportion"), chosen at random by weight (RandomPick)
// or by a progress in 0 .. 1 along the summed weights (GetIndex01, ColorCalculator).
// A group sums its weights once, on first use; after changing its list call Initialize().
// Entries are held by value in the group's list; pointers to them returned here are transient
// (valid until the list changes). Main thread only.

#include "engine/device/Random.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvan {

template <class T, class TRandom>
class PropotionalValueGroup;

// One weighted entry.
template <class T>
class ProportionalValue {
public:
    ProportionalValue() = default;
    ProportionalValue(float newProp, T newValue, std::string newName = std::string())
        : m_szName(std::move(newName)), m_fProportion(newProp), m_value(std::move(newValue)) {}

    const std::string& name() const { return m_szName; }
    // The weight, relative to the other entries of its group.
    float proportion() const { return m_fProportion; }
    const T& value() const { return m_value; }
    // The sum of the weights up to and including this entry, as its group last summed them.
    float accumProportion() const { return m_fAccumProportion; }

protected:
    std::string m_szName;
    float m_fProportion = 0.0f;
    T m_value{};
    float m_fAccumProportion = 0.0f;

private:
    template <class, class>
    friend class PropotionalValueGroup;
};

// A colour entry of a ColorCalculator; its name is empty.
class ColorValue : public ProportionalValue<Engine::Color> {
public:
    ColorValue() = default;
    ColorValue(float newProp, Engine::Color newValue) : ProportionalValue(newProp, newValue) {}
};

namespace detail {
// Where a value lies between a and b: 1 when they are equal, else clamped to 0 .. 1.
inline float ProgressBetween(float value, float a, float b) {
    if (b == a)
        return 1.0f;
    return std::clamp((value - a) / std::fabs(b - a), 0.0f, 1.0f);
}
} // namespace detail

// A list of weighted entries. A derived class supplies the list.
template <class T, class TRandom = ProportionalValue<T>>
class PropotionalValueGroup {
    static_assert(std::is_base_of_v<ProportionalValue<T>, TRandom>, "entries are ProportionalValue<T>");

public:
    virtual ~PropotionalValueGroup() = default;

    // The entries, in list order; nullptr when the group has none at all. Owned by the group.
    virtual std::vector<TRandom>* listValues() = 0;
    // The entries in enumeration order (list order unless a derived class says otherwise).
    // Transient pointers into the group's list.
    virtual std::vector<TRandom*> GetValueEnumerator() {
        std::vector<TRandom*> entries;
        if (std::vector<TRandom>* list = listValues()) {
            entries.reserve(list->size());
            for (TRandom& entry : *list)
                entries.push_back(&entry);
        }
        return entries;
    }

    // The sum of the weights; summed (Initialize) on first use only.
    float totalProportion() {
        if (m_fTotalProportion < 0.0f)
            Initialize();
        return m_fTotalProportion;
    }

    // Sums the weights in enumeration order and stores each entry's running sum.
    void Initialize() {
        float fTotal = 0.0f;
        for (TRandom* entry : GetValueEnumerator()) {
            if (entry == nullptr)
                continue;
            fTotal += entry->m_fProportion;
            entry->m_fAccumProportion = fTotal;
        }
        m_fTotalProportion = fTotal;
    }

    // The index of the entry that progress fProgress (0 .. 1, clamped) along the summed weights
    // falls into: 0 for 0, the last entry with a weight for 1; -1 for an absent or empty list.
    int GetIndex01(float fProgress) {
        std::vector<TRandom>* list = listValues();
        if (list == nullptr || list->empty())
            return -1;
        const float fTotal = totalProportion();
        const float x = Engine::Mathf::Clamp(fTotal * fProgress, 0.0f, fTotal);
        // Comparing against the running sum, rather than subtracting each weight from x, means
        // rounding cannot carry x past the last entry when fProgress is 1.
        float fAccum = 0.0f;
        for (std::size_t i = 0; i < list->size(); ++i) {
            fAccum += (*list)[i].m_fProportion;
            if (x <= fAccum)
                return static_cast<int>(i);
        }
        return 0;
    }

    // The entry at iIndex, or nullptr outside the list. Transient.
    const TRandom* GetValueInfo(int iIndex) {
        std::vector<TRandom>* list = listValues();
        if (list == nullptr || iIndex < 0 || iIndex >= static_cast<int>(list->size()))
            return nullptr;
        return &(*list)[static_cast<std::size_t>(iIndex)];
    }

    // The value of the entry at iIndex, or a value-initialised T outside the list.
    T GetValue(int iIndex) {
        const TRandom* entry = GetValueInfo(iIndex);
        return entry != nullptr ? entry->value() : T{};
    }

protected:
    float m_fTotalProportion = -1.0f; // below 0: not yet summed
};

// A weighted random choice: an entry is picked with the chance of its share of the summed
// weights. A draw lands on the first entry whose running sum reaches it, so an entry of weight 0
// is picked only by a draw that the entries before it already reach (a draw of 0 at the front,
// or any draw when no entry has weight: then the first entry is picked).
template <class T, class TRandom = ProportionalValue<T>>
class RandomPick : public PropotionalValueGroup<T, TRandom> {
public:
    using Group = PropotionalValueGroup<T, TRandom>;

    // The picked entry in enumeration order; nullptr when there are no entries (or the draw is
    // past every running sum). Transient.
    const TRandom* Pick() {
        const float fTotal = this->totalProportion();
        const float r = DrawProportion(fTotal);
        float fAccum = 0.0f;
        for (TRandom* entry : this->GetValueEnumerator()) {
            if (entry == nullptr)
                continue;
            fAccum += entry->proportion();
            if (r <= fAccum)
                return entry;
        }
        return nullptr;
    }

    // The picked index in list order; -1 for an absent or empty list, 0 when the draw is past
    // every running sum.
    int PickIndex() {
        std::vector<TRandom>* list = this->listValues();
        if (list == nullptr || list->empty())
            return -1;
        const float r = DrawProportion(this->totalProportion());
        float fAccum = 0.0f;
        for (std::size_t i = 0; i < list->size(); ++i) {
            fAccum += (*list)[i].proportion();
            if (r <= fAccum)
                return static_cast<int>(i);
        }
        return 0;
    }

    // The picked entry's value; nullopt when nothing can be picked.
    std::optional<T> PickValue() {
        const TRandom* entry = Pick();
        return entry != nullptr ? std::optional<T>(entry->value()) : std::nullopt;
    }

protected:
    // A uniform draw in 0 .. fTotal, both ends included. A derived class may replace the source
    // (a seeded generator, or scripted draws in a test).
    virtual float DrawProportion(float fTotal) { return Engine::Random::Range(0.0f, fTotal); }
};

// A colour ramp: colours weighted by how much of the 0 .. 1 progress each one spans.
class ColorCalculator : public PropotionalValueGroup<Engine::Color, ColorValue> {
public:
    std::vector<ColorValue> m_lstColors; // the ramp, first colour first; owned

    std::vector<ColorValue>* listValues() override { return &m_lstColors; }

    // The colour at fProgress (0 .. 1): the first colour at or before the first entry, the last
    // at or after the last, and between them a blend of entry i - 1 into entry i across entry
    // i's span. White for an empty ramp.
    Engine::Color GetColor(float fProgress) {
        const int n = static_cast<int>(m_lstColors.size());
        if (n == 0)
            return Engine::Color::white();
        const int i = GetIndex01(fProgress);
        if (i <= 0)
            return m_lstColors.front().value();
        if (i >= n - 1)
            return m_lstColors.back().value();
        const ColorValue& from = m_lstColors[static_cast<std::size_t>(i - 1)];
        const ColorValue& to = m_lstColors[static_cast<std::size_t>(i)];
        const float t =
            detail::ProgressBetween(totalProportion() * fProgress, from.accumProportion(), to.accumProportion());
        return Engine::Color::Lerp(from.value(), to.value(), t);
    }
};

} // namespace Tolvan
