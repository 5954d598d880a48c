#pragma once
// What every preference value shares: its key, its cache, whether it has read (or written) the
// store, and its change listeners. Self is the value class; it provides `const T& Value() const`.

#include "framework/events/EventEx.h"

#include <string>
#include <utility>

namespace Tolvan::detail {

template <class Self, class T> class PrefsBinding {
public:
    // Binds to `newKey` with `defaultValue` as the cache and the answer for an absent key. The
    // store is not touched.
    PrefsBinding(std::string newKey, T defaultValue)
        : m_szKey(std::move(newKey)), m_currentValue(std::move(defaultValue)) {}

    // Adds a listener (a repeated one is refused); with bCallbackNow calls a present handler once
    // at once with Value().
    void Subscribe(const EventEx::On<T>& onChanged, bool bCallbackNow) {
        m_onChanged.Add(onChanged);
        if (!onChanged.isEmpty() && bCallbackNow)
            onChanged.Invoke(static_cast<const Self*>(this)->Value());
    }
    // Removes the listener; silent when it is not there.
    void Unsubscribe(const EventEx::On<T>& onChanged) { m_onChanged.Delete(onChanged); }

    // The store key.
    const std::string& key() const { return m_szKey; }
    // Whether this copy has read the store (or, for PrefsData, written it).
    bool isInitialized() const { return m_bInitialized; }

protected:
    // Tells the listeners the cached value (a copy: a listener may write again).
    void Announce() const {
        const T announced = m_currentValue;
        m_onChanged.Call(announced);
    }

    std::string m_szKey;
    mutable T m_currentValue;
    mutable bool m_bInitialized = false;
    EventEx::Type<T> m_onChanged;
};

} // namespace Tolvan::detail
