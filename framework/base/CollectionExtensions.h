#pragma once
// Safe access helpers on lists, arrays, maps, queues and stacks. Every function takes either a
// container or a pointer to one; a null pointer is an absent container and gets the documented
// fallback instead of a failure. Random choices draw from Engine::Random (main thread only).
// Containers are borrowed for the call; nothing here keeps a reference past it.

#include "engine/device/Random.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <queue>
#include <stack>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Tolvan {

// An element index given as an int or as an enumeration value (its integer value).
struct IndexArg {
    int value = 0;
    constexpr IndexArg(int iIndex) : value(iIndex) {} // NOLINT: implicit, like the int it stands for
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    constexpr IndexArg(E eIndex) : value(static_cast<int>(eIndex)) {} // NOLINT
};

namespace detail {
template <class List>
using ElementOf = std::remove_cv_t<std::remove_reference_t<decltype(*std::begin(std::declval<List&>()))>>;

template <class List, class = void>
struct IsSized : std::false_type {};
template <class List>
struct IsSized<List, std::void_t<decltype(std::size(std::declval<const List&>()))>> : std::true_type {};
template <class List>
inline constexpr bool IsSizedV = IsSized<List>::value;

template <class List>
int Count(const List& source) {
    return static_cast<int>(std::size(source));
}
template <class List>
bool InRange(const List& source, int iIndex) {
    return iIndex >= 0 && iIndex < Count(source);
}
// A uniform index in 0 .. count - 1; count must be positive.
inline int RandomIndex(int count) { return Engine::Random::Range(0, count); }

// The container under a std::queue or std::stack adapter (their protected member `c`).
template <class Adapter>
auto& Underlying(Adapter& adapter) {
    struct Access : Adapter {
        static auto& Get(Adapter& a) { return a.*(&Access::c); }
    };
    return Access::Get(adapter);
}
// The items of a queue or stack: the adapter's container, or the container itself.
template <class Items>
Items& ItemsOf(Items& source) {
    return source;
}
template <class T, class C>
C& ItemsOf(std::queue<T, C>& source) {
    return Underlying(source);
}
template <class T, class C>
C& ItemsOf(std::stack<T, C>& source) {
    return Underlying(source);
}
} // namespace detail

// Forward access on any indexable list (std::vector, std::deque, std::array, C arrays).
namespace ListExtensions {

// The element at iIndex when the list is present and 0 <= iIndex < count; else defaultValue.
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
detail::ElementOf<const List> SafeGetAt(const List& source, IndexArg iIndex,
                                        const detail::ElementOf<const List>& defaultValue) {
    return detail::InRange(source, iIndex.value) ? source[static_cast<std::size_t>(iIndex.value)] : defaultValue;
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
detail::ElementOf<const List> SafeGetAt(const List* source, IndexArg iIndex,
                                        const detail::ElementOf<const List>& defaultValue) {
    return source != nullptr ? SafeGetAt(*source, iIndex, defaultValue) : defaultValue;
}

// The elements from the last to the first, as a range for a range-for; borrows the list.
template <class List>
class ReverseRange {
public:
    using iterator = decltype(std::rbegin(std::declval<List&>()));
    explicit ReverseRange(List* source) : m_source(source) {}
    iterator begin() const { return m_source != nullptr ? std::rbegin(*m_source) : iterator(); }
    iterator end() const { return m_source != nullptr ? std::rend(*m_source) : iterator(); }

private:
    List* m_source;
};

// The elements from the last to the first; nothing for an absent list.
template <class List>
ReverseRange<List> ReverseIterator(List* source) {
    return ReverseRange<List>(source);
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
ReverseRange<List> ReverseIterator(List& source) {
    return ReverseRange<List>(&source);
}
template <class List>
auto GetReverseEnumerator(List&& source) {
    return ReverseIterator(std::forward<List>(source));
}

// A uniform random index in 0 .. count - 1; -1 for an absent or empty list.
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
int PickRandomIndex(const List& source) {
    const int count = detail::Count(source);
    return count > 0 ? detail::RandomIndex(count) : -1;
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
int PickRandomIndex(const List* source) {
    return source != nullptr ? PickRandomIndex(*source) : -1;
}

// The element at a uniform random index; a value-initialised element for an absent or empty list.
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
detail::ElementOf<const List> PickRandomElement(const List& source) {
    const int iIndex = PickRandomIndex(source);
    return iIndex >= 0 ? source[static_cast<std::size_t>(iIndex)] : detail::ElementOf<const List>{};
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
detail::ElementOf<const List> PickRandomElement(const List* source) {
    return source != nullptr ? PickRandomElement(*source) : detail::ElementOf<const List>{};
}

// Removes and returns the element at iIndex (a uniform random one for a negative iIndex).
// nullopt, and the list unchanged, for an absent or empty list or an index past the end.
template <class List>
std::optional<detail::ElementOf<List>> PopAt(List* source, int iIndex) {
    if (source == nullptr || source->empty())
        return std::nullopt;
    if (iIndex < 0)
        iIndex = detail::RandomIndex(detail::Count(*source));
    if (iIndex >= detail::Count(*source))
        return std::nullopt;
    const auto position = std::next(source->begin(), iIndex);
    std::optional<detail::ElementOf<List>> element(std::move(*position));
    source->erase(position);
    return element;
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
std::optional<detail::ElementOf<List>> PopAt(List& source, int iIndex) {
    return PopAt(&source, iIndex);
}

// Exchanges two elements; nothing for an absent list or equal indexes. Throws
// std::out_of_range whose what() is "indexA" or "indexB" for an index outside the list.
template <class List>
void Swap(List* source, int indexA, int indexB) {
    if (source == nullptr || indexA == indexB)
        return;
    if (!detail::InRange(*source, indexA))
        throw std::out_of_range("indexA");
    if (!detail::InRange(*source, indexB))
        throw std::out_of_range("indexB");
    using std::swap;
    swap((*source)[static_cast<std::size_t>(indexA)], (*source)[static_cast<std::size_t>(indexB)]);
}
template <class List, std::enable_if_t<detail::IsSizedV<List>, int> = 0>
void Swap(List& source, int indexA, int indexB) {
    Swap(&source, indexA, indexB);
}

} // namespace ListExtensions

// Fixed-length arrays (std::array, C arrays, and vectors used as arrays).
namespace ArrayExtensions {

using ListExtensions::SafeGetAt;

// Stores argValue and answers true when the array is present and iIndex in range; else false.
template <class Array, class V, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
bool SafeSetAt(Array& array, IndexArg iIndex, V&& argValue) {
    if (!detail::InRange(array, iIndex.value))
        return false;
    array[static_cast<std::size_t>(iIndex.value)] = std::forward<V>(argValue);
    return true;
}
template <class Array, class V, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
bool SafeSetAt(Array* array, IndexArg iIndex, V&& argValue) {
    return array != nullptr && SafeSetAt(*array, iIndex, std::forward<V>(argValue));
}

// iIndex clamped to 0 .. length - 1; -1 for an absent or empty array.
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
int ClampIndex(const Array& array, int iIndex) {
    const int length = detail::Count(array);
    return length > 0 ? std::clamp(iIndex, 0, length - 1) : -1;
}
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
int ClampIndex(const Array* array, int iIndex) {
    return array != nullptr ? ClampIndex(*array, iIndex) : -1;
}

// The element at the clamped index: the first or last one for an index below or above the
// range; a value-initialised element for an absent or empty array.
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
detail::ElementOf<const Array> ClampGetAt(const Array& array, int iIndex) {
    return SafeGetAt(array, ClampIndex(array, iIndex), detail::ElementOf<const Array>{});
}
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
detail::ElementOf<const Array> ClampGetAt(const Array* array, int iIndex) {
    return array != nullptr ? ClampGetAt(*array, iIndex) : detail::ElementOf<const Array>{};
}

// True for an absent array or when iIndex >= length - 1.
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
bool IsLastIndex(const Array& array, int iIndex) {
    return iIndex >= detail::Count(array) - 1;
}
template <class Array, std::enable_if_t<detail::IsSizedV<Array>, int> = 0>
bool IsLastIndex(const Array* array, int iIndex) {
    return array == nullptr || IsLastIndex(*array, iIndex);
}

} // namespace ArrayExtensions

// Maps (std::map, std::unordered_map); "enumeration order" is the map's iteration order.
namespace DictionaryExtensions {

// The value under argKey, or defaultValue for an absent map or key.
template <class Map>
typename Map::mapped_type SafeGetAt(const Map* source, const typename Map::key_type& argKey,
                                    const typename Map::mapped_type& defaultValue) {
    if (source == nullptr)
        return defaultValue;
    const auto found = source->find(argKey);
    return found != source->end() ? found->second : defaultValue;
}
template <class Map>
typename Map::mapped_type SafeGetAt(const Map& source, const typename Map::key_type& argKey,
                                    const typename Map::mapped_type& defaultValue) {
    return SafeGetAt(&source, argKey, defaultValue);
}

namespace detail {
// Writes the part `project` takes of a uniformly chosen entry to out; false and a
// value-initialised out for an absent or empty map.
template <class Map, class Out, class Project>
bool TryPickRandomEntry(const Map* source, Out& out, Project project) {
    if (source == nullptr || source->empty()) {
        out = Out{};
        return false;
    }
    out = project(*std::next(source->begin(), Tolvan::detail::RandomIndex(Tolvan::detail::Count(*source))));
    return true;
}
} // namespace detail

// A uniformly chosen key written to argKey; false and a value-initialised argKey for an absent
// or empty map.
template <class Map>
bool TryPickRandomKey(const Map* source, typename Map::key_type& argKey) {
    return detail::TryPickRandomEntry(source, argKey, [](const auto& entry) { return entry.first; });
}
template <class Map>
bool TryPickRandomKey(const Map& source, typename Map::key_type& argKey) {
    return TryPickRandomKey(&source, argKey);
}

// A uniformly chosen value written to argValue; false and a value-initialised argValue for an
// absent or empty map.
template <class Map>
bool TryPickRandomValue(const Map* source, typename Map::mapped_type& argValue) {
    return detail::TryPickRandomEntry(source, argValue, [](const auto& entry) { return entry.second; });
}
template <class Map>
bool TryPickRandomValue(const Map& source, typename Map::mapped_type& argValue) {
    return TryPickRandomValue(&source, argValue);
}

} // namespace DictionaryExtensions

// First-in first-out queues: std::queue, or a std::deque / std::list used as one (head first).
namespace QueueExtensions {

// Takes the head off and appends it at the tail; nothing for an empty queue.
template <class Q>
void MoveHeadToTail(Q& source) {
    auto& items = detail::ItemsOf(source);
    if (items.empty())
        return;
    auto head = std::move(items.front());
    items.pop_front();
    items.push_back(std::move(head));
}

// Removes the first element equal to remValue, keeping the order of the others; true when one
// was removed.
template <class Q, class V>
bool Remove(Q& source, const V& remValue) {
    auto& items = detail::ItemsOf(source);
    const auto found = std::find(items.begin(), items.end(), remValue);
    if (found == items.end())
        return false;
    items.erase(found);
    return true;
}

// Removes every element contained in remValues, keeping the order of the others.
template <class Q, class Values>
void RemoveRange(Q& source, const Values& remValues) {
    auto& items = detail::ItemsOf(source);
    const auto contained = [&remValues](const auto& item) {
        return std::find(std::begin(remValues), std::end(remValues), item) != std::end(remValues);
    };
    items.erase(std::remove_if(items.begin(), items.end(), contained), items.end());
}

// Removes the element at position index counted from the head, keeping the order of the
// others; an index outside the queue does nothing.
template <class Q>
void RemoveAt(Q& queue, int index) {
    auto& items = detail::ItemsOf(queue);
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    items.erase(std::next(items.begin(), index));
}

} // namespace QueueExtensions

// Last-in first-out stacks: std::stack, or a std::vector / std::deque whose back is the top.
namespace StackExtensions {

// Removes the topmost element equal to remValue, keeping the order of the others; true when one
// was removed, false with the stack untouched when none is equal.
template <class S, class V>
bool Remove(S& source, const V& remValue) {
    auto& items = detail::ItemsOf(source);
    const auto found = std::find(items.rbegin(), items.rend(), remValue);
    if (found == items.rend())
        return false;
    items.erase(std::next(found).base());
    return true;
}

} // namespace StackExtensions

} // namespace Tolvan
