#pragma once
// Typed local settings, each bound to one key of the protected preference store (SecurePrefs):
// PrefsBool, PrefsInt, PrefsFloat, PrefsLong, PrefsString and PrefsDateTime. A value reads the
// store lazily, writes at once when it changes and tells its listeners. Values are copied by
// value: a copy keeps the key, the cache and the listeners of the moment and caches on its own
// afterwards. Owners keep them as statics. Main thread only.

#include "framework/base/DateTime.h"
#include "framework/events/EventEx.h"
#include "framework/persistence/PrefsBinding.h"
#include "framework/persistence/SecurePrefs.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Tolvan {

namespace detail {

// Natural order of the stored types: -1, 0 or 1. Floats order NaN first and equal to itself;
// absent text before any text; text by bytes; date-times by ticks.
int PrefsCompare(bool a, bool b);
int PrefsCompare(std::int32_t a, std::int32_t b);
int PrefsCompare(float a, float b);
int PrefsCompare(std::int64_t a, std::int64_t b);
int PrefsCompare(const std::optional<std::string>& a, const std::optional<std::string>& b);
int PrefsCompare(const DateTime& a, const DateTime& b);

// Texts of the stored types: "True"/"False", C-locale numbers (shortest round-trip for floats),
// the text itself ("" when absent), date-times as "yyyy-MM-ddTHH:mm:ss.fffffff".
std::string PrefsText(bool value);
std::string PrefsText(std::int32_t value);
std::string PrefsText(float value);
std::string PrefsText(std::int64_t value);
std::string PrefsText(const std::optional<std::string>& value);
std::string PrefsText(const DateTime& value);

// What the six typed values share. Self supplies, as statics:
//   T Read(const std::string& key, const T& fallback)    the store's answer, fallback when absent
//   void Write(const std::string& key, const T& value)   the value in its store encoding
//   bool Same(const T& a, const T& b)                    whether a write of b over a is no change
//   bool kCachesReads                                     reads after the first answer the cache
// (private, with this base as a friend).
template <class Self, class T> class PrefsTypedValue : public PrefsBinding<Self, T> {
    using Binding = PrefsBinding<Self, T>;

public:
    using ValueType = T;
    using Binding::Binding;

    // The value: the store's answer for the key (the cache when absent), which is then cached.
    // The reference is valid until the next read or write of this copy.
    const T& Value() const {
        if (!(Self::kCachesReads && m_bInitialized)) {
            m_currentValue = Self::Read(m_szKey, m_currentValue);
            m_bInitialized = true;
        }
        return m_currentValue;
    }

    // Stores and announces a new value; a value equal to the present one does nothing.
    void Value(const T& newValue) {
        const T& present = m_bInitialized ? m_currentValue : Value();
        if (Self::Same(present, newValue))
            return;
        m_currentValue = newValue;
        Self::Write(m_szKey, m_currentValue);
        this->Announce();
    }

    // Reads Value().
    operator T() const { return Value(); }

    // Compares the two Values: -1, 0 or 1.
    int CompareTo(const Self& other) const { return PrefsCompare(Value(), other.Value()); }
    // Any other type of object orders after this one.
    template <class O> int CompareTo(const O&) const { return 1; }
    // Whether the two Values are equal (floats: NaN equals NaN).
    bool Equals(const Self& other) const { return CompareTo(other) == 0; }
    // Never equal to another type of object.
    template <class O> bool Equals(const O&) const { return false; }
    friend bool operator==(const Self& a, const Self& b) { return a.Equals(b); }

    std::size_t GetHashCode() const { return std::hash<T>()(Value()); }
    std::string ToString() const { return PrefsText(Value()); }

protected:
    using Binding::m_bInitialized;
    using Binding::m_currentValue;
    using Binding::m_szKey;
};

} // namespace detail

// A bool kept as an int: written 1 or 0, read true for any int greater than 0. After its first
// read a copy answers from its cache.
class PrefsBool : public detail::PrefsTypedValue<PrefsBool, bool> {
public:
    using PrefsTypedValue::PrefsTypedValue;

    // True when greater than 0.
    static bool IntToBool(int iValue) { return iValue > 0; }
    // 1 or 0.
    static int BoolToInt(bool bValue) { return bValue ? 1 : 0; }

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = true;
    static bool Read(const std::string& key, bool fallback) {
        return IntToBool(SecurePrefs::GetInt(key, BoolToInt(fallback)));
    }
    static void Write(const std::string& key, bool value) { SecurePrefs::SetInt(key, BoolToInt(value)); }
    static bool Same(bool a, bool b) { return a == b; }
};

// A 32-bit int; every read asks the store.
class PrefsInt : public detail::PrefsTypedValue<PrefsInt, std::int32_t> {
public:
    using PrefsTypedValue::PrefsTypedValue;

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = false;
    static std::int32_t Read(const std::string& key, std::int32_t fallback) {
        return SecurePrefs::GetInt(key, fallback);
    }
    static void Write(const std::string& key, std::int32_t value) { SecurePrefs::SetInt(key, value); }
    static bool Same(std::int32_t a, std::int32_t b) { return a == b; }
};

// A 32-bit float; every read asks the store. A write of NaN always counts as a change.
class PrefsFloat : public detail::PrefsTypedValue<PrefsFloat, float> {
public:
    using PrefsTypedValue::PrefsTypedValue;

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = false;
    static float Read(const std::string& key, float fallback) { return SecurePrefs::GetFloat(key, fallback); }
    static void Write(const std::string& key, float value) { SecurePrefs::SetFloat(key, value); }
    static bool Same(float a, float b) { return !(a != b); }
};

// A 64-bit int; every read asks the store.
class PrefsLong : public detail::PrefsTypedValue<PrefsLong, std::int64_t> {
public:
    using PrefsTypedValue::PrefsTypedValue;

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = false;
    static std::int64_t Read(const std::string& key, std::int64_t fallback) {
        return SecurePrefs::GetLong(key, fallback);
    }
    static void Write(const std::string& key, std::int64_t value) { SecurePrefs::SetLong(key, value); }
    static bool Same(std::int64_t a, std::int64_t b) { return a == b; }
};

// A text, or an absent text; every read asks the store. Writing the absent text removes the
// entry, so it reads back as absent (or as the reader's cache).
class PrefsString : public detail::PrefsTypedValue<PrefsString, std::optional<std::string>> {
public:
    using PrefsTypedValue::PrefsTypedValue;

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = false;
    static std::optional<std::string> Read(const std::string& key,
                                           const std::optional<std::string>& fallback) {
        std::optional<std::string> stored = SecurePrefs::TryGetString(key);
        return stored ? stored : fallback;
    }
    static void Write(const std::string& key, const std::optional<std::string>& value) {
        if (value)
            SecurePrefs::SetString(key, *value);
        else
            SecurePrefs::DeleteKey(key);
    }
    static bool Same(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return a == b;
    }
};

// A date-time kept as its 64-bit tick count; the kind is not stored and every read gives an
// unspecified kind. Writes compare ticks only. A stored count outside the date-time range
// reads as the cache.
class PrefsDateTime : public detail::PrefsTypedValue<PrefsDateTime, DateTime> {
public:
    using PrefsTypedValue::PrefsTypedValue;

private:
    friend PrefsTypedValue;
    static constexpr bool kCachesReads = false;
    static DateTime Read(const std::string& key, const DateTime& fallback) {
        const std::optional<DateTime> stored =
            DateTime::FromTicks(SecurePrefs::GetLong(key, fallback.Ticks()));
        return stored ? *stored : DateTime(fallback.Ticks());
    }
    static void Write(const std::string& key, const DateTime& value) {
        SecurePrefs::SetLong(key, value.Ticks());
    }
    static bool Same(const DateTime& a, const DateTime& b) { return a.Ticks() == b.Ticks(); }
};

} // namespace Tolvan
