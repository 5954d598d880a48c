#pragma once
// Helpers on whole sequences: typed views of untyped ones, membership, lazily shuffled orders,
// and advancing several routines side by side. A null pointer is an absent sequence.

#include "engine/core/Routine.h"
#include "engine/device/Random.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvan {

namespace EnumerableExtensions {

// The elements of an untyped sequence (of std::any) as T; throws std::bad_any_cast for an
// element of another type.
template <class T, class Sequence>
std::vector<T> Cast(const Sequence& iterator) {
    std::vector<T> typed;
    for (const std::any& element : iterator)
        typed.push_back(std::any_cast<T>(element));
    return typed;
}

// False for an absent sequence, else whether it holds an element equal to argValue.
template <class Sequence, class V>
bool SafeContains(const Sequence* source, const V& argValue) {
    return source != nullptr && std::find(std::begin(*source), std::end(*source), argValue) != std::end(*source);
}
template <class Sequence, class V>
bool SafeContains(const Sequence& source, const V& argValue) {
    return SafeContains(&source, argValue);
}

// True when both have the same count and every element of each occurs in the other. Counts of
// repeated elements are not compared: (a, a, b) and (a, b, b) are equal here.
template <class ListA, class ListB>
bool ContainsEquals(const ListA& list1, const ListB& list2) {
    if (std::size(list1) != std::size(list2))
        return false;
    const auto allIn = [](const auto& from, const auto& in) {
        return std::all_of(std::begin(from), std::end(from), [&in](const auto& element) {
            return std::find(std::begin(in), std::end(in), element) != std::end(in);
        });
    };
    return allIn(list1, list2) && allIn(list2, list1);
}

namespace detail {
// A uniform value in 0 .. bound - 1 from any uniform random bit generator, by rejection, so a
// given generator state gives the same order on every standard library.
template <class Rng>
std::uint64_t UniformBelow(Rng& rng, std::uint64_t bound) {
    using Result = typename Rng::result_type;
    const std::uint64_t span = static_cast<std::uint64_t>(Rng::max()) - static_cast<std::uint64_t>(Rng::min());
    static_assert(std::is_unsigned_v<Result>, "the generator must produce unsigned values");
    if (span == UINT64_MAX) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t draw;
        do {
            draw = static_cast<std::uint64_t>(rng() - Rng::min());
        } while (draw >= limit);
        return draw % bound;
    }
    const std::uint64_t range = span + 1;
    // Several draws make one wide enough value when the generator is narrower than the bound.
    std::uint64_t draws = 1;
    std::uint64_t total = range;
    while (total < bound && total <= UINT64_MAX / range) {
        total *= range;
        ++draws;
    }
    const std::uint64_t limit = total - total % bound;
    std::uint64_t value;
    do {
        value = 0;
        for (std::uint64_t i = 0; i < draws; ++i)
            value = value * range + static_cast<std::uint64_t>(rng() - Rng::min());
    } while (value >= limit);
    return value % bound;
}
} // namespace detail

// A random order of a sequence's elements, produced one element at a time as it is iterated
// (a Fisher-Yates draw per element). The source is copied when iteration begins and each new
// iteration draws a fresh order. Borrows the source, and the generator when one is given: both
// must outlive the iteration.
template <class Sequence, class Rng = std::mt19937>
class ShuffledSequence {
public:
    using value_type = std::remove_cv_t<std::remove_reference_t<decltype(*std::begin(std::declval<const Sequence&>()))>>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ShuffledSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        iterator() = default;
        reference operator*() const { return *m_owner->m_current; }
        pointer operator->() const { return &*m_owner->m_current; }
        iterator& operator++() {
            m_owner->Advance();
            if (!m_owner->m_current)
                m_owner = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return m_owner == other.m_owner; }
        bool operator!=(const iterator& other) const { return m_owner != other.m_owner; }

    private:
        friend class ShuffledSequence;
        explicit iterator(ShuffledSequence* owner) : m_owner(owner) {}
        ShuffledSequence* m_owner = nullptr;
    };

    // Shuffles with a generator of its own.
    ShuffledSequence(const Sequence& source, Rng ownRng) : m_source(&source), m_ownRng(std::move(ownRng)) {}
    // Shuffles with the caller's generator.
    ShuffledSequence(const Sequence& source, Rng* rng) : m_source(&source), m_rng(rng) {}

    // Copies the source and draws the first element. Invalidates earlier iterators.
    iterator begin() {
        m_buffer.assign(std::begin(*m_source), std::end(*m_source));
        m_next = 0;
        Advance();
        return m_current ? iterator(this) : iterator();
    }
    iterator end() { return iterator(); }

    // Draws every element in order.
    std::vector<value_type> ToVector() { return std::vector<value_type>(begin(), end()); }

private:
    Rng& rng() { return m_ownRng ? *m_ownRng : *m_rng; }
    void Advance() {
        const std::size_t n = m_buffer.size();
        if (m_next >= n) {
            m_current.reset();
            return;
        }
        const std::size_t i = m_next++;
        const std::size_t j = i + static_cast<std::size_t>(detail::UniformBelow(rng(), n - i));
        m_current = std::move(m_buffer[j]);
        if (j != i)
            m_buffer[j] = std::move(m_buffer[i]);
    }

    const Sequence* m_source;
    std::optional<Rng> m_ownRng;
    Rng* m_rng = nullptr;
    std::vector<value_type> m_buffer;
    std::size_t m_next = 0;
    std::optional<value_type> m_current;
};

// A lazily shuffled order of source with a new generator seeded from Engine::Random (so
// Engine::Random::InitState makes it repeatable). Throws std::invalid_argument("source") for an
// absent source.
template <class Sequence>
ShuffledSequence<Sequence> Shuffle(const Sequence* source) {
    if (source == nullptr)
        throw std::invalid_argument("source");
    return ShuffledSequence<Sequence>(*source, std::mt19937(Engine::Random::NextUInt()));
}
// The same with a generator seeded with Seed: a given seed gives the same order everywhere.
template <class Sequence>
ShuffledSequence<Sequence> Shuffle(const Sequence* source, int Seed) {
    if (source == nullptr)
        throw std::invalid_argument("source");
    return ShuffledSequence<Sequence>(*source, std::mt19937(static_cast<std::uint32_t>(Seed)));
}
// The same with the caller's generator (borrowed). Throws std::invalid_argument naming "source"
// or "rng" for an absent one.
template <class Sequence, class Rng>
ShuffledSequence<Sequence, Rng> Shuffle(const Sequence* source, Rng* rng) {
    if (source == nullptr)
        throw std::invalid_argument("source");
    if (rng == nullptr)
        throw std::invalid_argument("rng");
    return ShuffledSequence<Sequence, Rng>(*source, rng);
}

// Advances every routine of the sequence by one step (each one, at every call); true when at
// least one wants another step. Elements are routines or pointers to them (null ones skipped).
// Throws std::invalid_argument("enumerators") for an absent sequence; a routine's failure passes on.
template <class Sequence>
bool AdvanceAll(Sequence* enumerators) {
    if (enumerators == nullptr)
        throw std::invalid_argument("enumerators");
    bool bAnyWantsMore = false;
    for (auto& routine : *enumerators) {
        if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(routine)>>) {
            if (routine != nullptr && routine->Step())
                bAnyWantsMore = true;
        } else if (routine.Step()) {
            bAnyWantsMore = true;
        }
    }
    return bAnyWantsMore;
}
template <class Sequence>
bool AdvanceAll(Sequence& enumerators) {
    return AdvanceAll(&enumerators);
}

// A routine that owns the given routines and advances all of them once per step; it ends after
// the first step at which none wants another.
inline Engine::Routine CoWaitEnumerators(std::vector<Engine::Routine> enumerators) {
    while (AdvanceAll(enumerators))
        co_yield nullptr;
}

} // namespace EnumerableExtensions

} // namespace Tolvan
