#pragma once
// Observable values: objects that hold one value and the value before the last change, and tell
// their observers (with the object itself) after every real change. Shared by reference: not
// copyable. A change holds the value's re-entrant lock until its last observer has returned;
// adding and removing observers take the same lock.
// Observers whose target has been destroyed, or whose call fails, are dropped and logged.

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/Decimal.h"
#include "framework/events/EncryptType.h"
#include "framework/events/EventEx.h"
#include "framework/events/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>

namespace Tolvan::ObservableType {

// The observer list and the notification walk; T is the concrete observable class.
template <class T> class Observable {
public:
    using Callback = EventEx::Handler<void(T&)>; // called with the observable itself

    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable() = default;

    // Adds an observer unless it is already there. With callbackNow it is called once first and
    // added only when that call succeeds. An absent observer changes nothing. Holds the value's
    // lock, so it may run while another thread changes the value.
    void AddObserver(const Callback& callbackFunc, bool callbackNow = false) {
        if (!callbackFunc)
            return;
        std::lock_guard<std::recursive_mutex> guard(thisLock);
        if (arrayCallbacks.Contains(callbackFunc)) {
            DebugEmpty::LogWarningFormat("AddObserver is Failed!! already added. Target = '{0}', Method = '{1}'",
                                         TargetOrNull(callbackFunc), callbackFunc.MethodText());
            return;
        }
        if (callbackNow && !TryCallback(callbackFunc)) {
            DebugEmpty::LogWarningFormat("Failed add to observer list. Target = '{0}', Method = '{1}'",
                                         TargetOrNull(callbackFunc), callbackFunc.MethodText());
            return;
        }
        onChanged = onChanged.Combined(callbackFunc);
        arrayCallbacks = onChanged;
    }

    // Removes the observer if present. Holds the value's lock, as AddObserver does.
    void DelObserver(const Callback& callbackFunc) {
        std::lock_guard<std::recursive_mutex> guard(thisLock);
        onChanged = onChanged.WithoutLast(callbackFunc);
        arrayCallbacks = onChanged;
    }

    // Tells every observer, in order of addition, dropping those that fail or whose target is gone.
    // Walks the observers registered when it starts. Holds the value's lock while they run.
    void OnChanged() {
        std::lock_guard<std::recursive_mutex> guard(thisLock);
        NotifyObservers();
    }

    // Calls one observer with this object; false when it is absent, its target is gone, or it failed
    // (the failure is logged as an error and goes no further).
    bool TryCallback(const Callback& callback) {
        if (!callback || !callback.isAlive())
            return false;
        try {
            callback(static_cast<T&>(*this));
        } catch (const std::exception& failure) {
            DebugEmpty::LogException(failure);
            return false;
        } catch (...) {
            DebugEmpty::LogError("Observer failed with an exception that is not a std::exception");
            return false;
        }
        return true;
    }

protected:
    // OnChanged for a caller that already holds thisLock (the value setter).
    void NotifyObservers() {
        const EventEx::On<T&> walk = arrayCallbacks; // shares the list; no copy of the entries
        bool removed = false;
        for (const Callback& callback : walk) {
            if (TryCallback(callback))
                continue;
            onChanged = onChanged.WithoutLast(callback);
            DebugEmpty::LogWarningFormat("Removed from observer list. Target = '{0}', Method = '{1}'",
                                         TargetOrNull(callback), callback.MethodText());
            removed = true;
        }
        if (removed)
            arrayCallbacks = onChanged;
    }

    // The lists share their entries through a count that is not atomic, so every copy and
    // replacement of them happens under thisLock.
    EventEx::On<T&> onChanged;      // the observers in order of addition
    EventEx::On<T&> arrayCallbacks; // what the duplicate check and the walk read; see OnChanged
    // Re-entrant: an observer may change the value, or add and remove observers, on its thread.
    // Serialises changes and observer-list edits; a value's reads take no lock.
    std::recursive_mutex thisLock;

private:
    static std::string TargetOrNull(const Callback& callback) {
        std::string text = callback.TargetText();
        return text.empty() ? "null" : text;
    }
};

// The value interface shared by every observable value.
template <class T> class IObservableType {
public:
    virtual ~IObservableType() = default;
    virtual T Value() const = 0;
    virtual void Value(const T& value) = 0;
    virtual T PreValue() const = 0;
    virtual void ResetPrevalue() = 0;
};

namespace detail {

// A plainly stored value, with the interface of a protected store.
template <class T> struct PlainStore {
    T value;
    PlainStore(const T& v) : value(v) {}
    T Get() const { return value; }
    void Set(const T& v) { value = v; }
};

// What both forms share; Store holds the current value (plainly or protected).
template <class T, class Store, class ThisT> class ObservableValue : public Observable<ThisT>, public IObservableType<T> {
public:
    // Starts at initValue, with PreValue at the type's zero; tells nobody.
    explicit ObservableValue(const T& initValue) : curValue(initValue) {}

    // The current value. Takes no lock.
    T Value() const override { return curValue.Get(); }

    // Changes the value and tells the observers when it differs, all under the lock.
    void Value(const T& value) override {
        std::lock_guard<std::recursive_mutex> guard(this->thisLock);
        const T current = curValue.Get();
        if (Equals(value))
            return;
        preValue = current;
        curValue.Set(value);
        this->NotifyObservers();
    }

    // The value before the last change (zero until the first change).
    T PreValue() const override { return preValue; }
    // Makes PreValue the current value; takes no lock and tells nobody.
    void ResetPrevalue() override { preValue = Value(); }

    operator T() const { return Value(); }

    // True when newValue equals the current value by T's own ==: a NaN equals nothing.
    virtual bool Equals(const T& newValue) const { return newValue == curValue.Get(); }

    // After the engine has filled the value from stored data: every observer is told once.
    virtual void OnAfterDeserialize() { this->OnChanged(); }
    // Before the engine stores the value: nothing to do.
    virtual void OnBeforeSerialize() {}

protected:
    T preValue{};
    Store curValue;
};

// The number conversions of the concrete classes: floating values are cut toward zero (NaN gives
// 0, values beyond 64 bits saturate), wider integers keep their low bits, and a negative floating
// value reaches an unsigned type through the signed type of the same width.
template <class To, class From> To ConvertNumber(const From& value) {
    if constexpr (std::is_same_v<From, Decimal>) {
        if constexpr (std::is_same_v<To, float>)
            return value.ToFloat();
        else if constexpr (std::is_floating_point_v<To>)
            return static_cast<To>(value.ToDouble());
        else
            return static_cast<To>(value.TruncatedBits());
    } else if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To>) {
        if (std::isnan(value))
            return To{0};
        const long double cut = std::trunc(static_cast<long double>(value));
        constexpr long double kTwo63 = 9223372036854775808.0L;
        if constexpr (std::is_same_v<To, std::uint64_t>) {
            if (cut >= kTwo63)
                return cut >= 2 * kTwo63 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(cut);
        }
        std::int64_t wide;
        if (cut >= kTwo63)
            wide = std::numeric_limits<std::int64_t>::max();
        else if (cut < -kTwo63)
            wide = std::numeric_limits<std::int64_t>::min();
        else
            wide = static_cast<std::int64_t>(cut);
        return static_cast<To>(wide);
    } else {
        return static_cast<To>(value);
    }
}

// value + step (step is +1 or -1); integers wrap at their width. A decimal that would overflow
// stays as it is.
template <class T> T Step(const T& value, int step) {
    if constexpr (std::is_same_v<T, Decimal>) {
        const auto next = Decimal::TryAdd(value, Decimal(step));
        return next ? *next : value;
    } else if constexpr (std::is_floating_point_v<T>) {
        return value + static_cast<T>(step);
    } else {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(static_cast<U>(value) + static_cast<U>(step)));
    }
}

// The conversions and steps of every numeric concrete class.
template <class Base, class T, class ThisT> class NumericOps : public Base {
public:
    using Base::Base;

    explicit operator float() const { return ConvertNumber<float>(this->Value()); }
    explicit operator double() const { return ConvertNumber<double>(this->Value()); }
    explicit operator std::int64_t() const { return ConvertNumber<std::int64_t>(this->Value()); }
    explicit operator std::uint64_t() const { return ConvertNumber<std::uint64_t>(this->Value()); }
    explicit operator std::int32_t() const { return ConvertNumber<std::int32_t>(this->Value()); }
    explicit operator std::uint32_t() const { return ConvertNumber<std::uint32_t>(this->Value()); }
    explicit operator std::int16_t() const { return ConvertNumber<std::int16_t>(this->Value()); }
    explicit operator std::uint16_t() const { return ConvertNumber<std::uint16_t>(this->Value()); }
    explicit operator std::uint8_t() const { return ConvertNumber<std::uint8_t>(this->Value()); }
    explicit operator std::int8_t() const { return ConvertNumber<std::int8_t>(this->Value()); }

    // Sets Value to Value + 1 through the notifying setter; gives back this same object.
    ThisT& operator++() {
        this->Value(Step(this->Value(), 1));
        return static_cast<ThisT&>(*this);
    }
    // Sets Value to Value - 1 through the notifying setter; gives back this same object.
    ThisT& operator--() {
        this->Value(Step(this->Value(), -1));
        return static_cast<ThisT&>(*this);
    }
};

} // namespace detail

template <class T, class... Rest> class ObservableType;

// A value stored plainly.
template <class T, class ThisT>
class ObservableType<T, ThisT> : public detail::ObservableValue<T, detail::PlainStore<T>, ThisT> {
public:
    using detail::ObservableValue<T, detail::PlainStore<T>, ThisT>::ObservableValue;
};

// A value held in the protected store EncT.
template <class T, class EncT, class ThisT>
class ObservableType<T, EncT, ThisT> : public detail::ObservableValue<T, EncT, ThisT> {
public:
    using detail::ObservableValue<T, EncT, ThisT>::ObservableValue;

    // The current value in the default number format.
    std::string ToString() const { return NumberFormat::Format(this->Value()); }
};

namespace detail {
template <class T, class ThisT> using PlainNumber = NumericOps<ObservableType<T, ThisT>, T, ThisT>;
template <class T, class EncT, class ThisT> using EncNumber = NumericOps<ObservableType<T, EncT, ThisT>, T, ThisT>;
} // namespace detail

// Plain forms.
class ObBool final : public ObservableType<bool, ObBool> {
public:
    explicit ObBool(bool initValue) : ObservableType(initValue) {}
};
class ObByte final : public detail::PlainNumber<std::uint8_t, ObByte> {
public:
    explicit ObByte(std::uint8_t initValue) : NumericOps(initValue) {}
};
class ObSByte final : public detail::PlainNumber<std::int8_t, ObSByte> {
public:
    explicit ObSByte(std::int8_t initValue) : NumericOps(initValue) {}
};
class ObChar final : public detail::PlainNumber<char16_t, ObChar> {
public:
    explicit ObChar(char16_t initValue) : NumericOps(initValue) {}
};
class ObShort final : public detail::PlainNumber<std::int16_t, ObShort> {
public:
    explicit ObShort(std::int16_t initValue) : NumericOps(initValue) {}
};
class ObUShort final : public detail::PlainNumber<std::uint16_t, ObUShort> {
public:
    explicit ObUShort(std::uint16_t initValue) : NumericOps(initValue) {}
};
class ObInt final : public detail::PlainNumber<std::int32_t, ObInt> {
public:
    explicit ObInt(std::int32_t initValue) : NumericOps(initValue) {}
};
class ObUInt final : public detail::PlainNumber<std::uint32_t, ObUInt> {
public:
    explicit ObUInt(std::uint32_t initValue) : NumericOps(initValue) {}
};
class ObLong final : public detail::PlainNumber<std::int64_t, ObLong> {
public:
    explicit ObLong(std::int64_t initValue) : NumericOps(initValue) {}
};
class ObULong final : public detail::PlainNumber<std::uint64_t, ObULong> {
public:
    explicit ObULong(std::uint64_t initValue) : NumericOps(initValue) {}
};
class ObFloat final : public detail::PlainNumber<float, ObFloat> {
public:
    explicit ObFloat(float initValue) : NumericOps(initValue) {}
};
class ObDouble final : public detail::PlainNumber<double, ObDouble> {
public:
    explicit ObDouble(double initValue) : NumericOps(initValue) {}
};
class ObDecimal final : public detail::PlainNumber<Decimal, ObDecimal> {
public:
    explicit ObDecimal(const Decimal& initValue) : NumericOps(initValue) {}
};

// Protected forms. The five with a constructor without argument start at false or 0.
class ObEncBool final : public ObservableType<bool, EncryptType::EncBool, ObEncBool> {
public:
    ObEncBool() : ObEncBool(false) {}
    explicit ObEncBool(bool initValue) : ObservableType(initValue) {}
};
class ObEncByte final : public detail::EncNumber<std::uint8_t, EncryptType::EncByte, ObEncByte> {
public:
    explicit ObEncByte(std::uint8_t initValue) : NumericOps(initValue) {}
};
class ObEncSByte final : public detail::EncNumber<std::int8_t, EncryptType::EncSByte, ObEncSByte> {
public:
    explicit ObEncSByte(std::int8_t initValue) : NumericOps(initValue) {}
};
class ObEncChar final : public detail::EncNumber<char16_t, EncryptType::EncChar, ObEncChar> {
public:
    explicit ObEncChar(char16_t initValue) : NumericOps(initValue) {}
};
class ObEncShort final : public detail::EncNumber<std::int16_t, EncryptType::EncShort, ObEncShort> {
public:
    explicit ObEncShort(std::int16_t initValue) : NumericOps(initValue) {}
};
class ObEncUShort final : public detail::EncNumber<std::uint16_t, EncryptType::EncUShort, ObEncUShort> {
public:
    explicit ObEncUShort(std::uint16_t initValue) : NumericOps(initValue) {}
};
class ObEncInt final : public detail::EncNumber<std::int32_t, EncryptType::EncInt, ObEncInt> {
public:
    ObEncInt() : ObEncInt(0) {}
    explicit ObEncInt(std::int32_t initValue) : NumericOps(initValue) {}
};
class ObEncUInt final : public detail::EncNumber<std::uint32_t, EncryptType::EncUInt, ObEncUInt> {
public:
    explicit ObEncUInt(std::uint32_t initValue) : NumericOps(initValue) {}
};
class ObEncLong final : public detail::EncNumber<std::int64_t, EncryptType::EncLong, ObEncLong> {
public:
    ObEncLong() : ObEncLong(0) {}
    explicit ObEncLong(std::int64_t initValue) : NumericOps(initValue) {}
};
class ObEncULong final : public detail::EncNumber<std::uint64_t, EncryptType::EncULong, ObEncULong> {
public:
    explicit ObEncULong(std::uint64_t initValue) : NumericOps(initValue) {}
};
class ObEncFloat final : public detail::EncNumber<float, EncryptType::EncFloat, ObEncFloat> {
public:
    ObEncFloat() : ObEncFloat(0.0f) {}
    explicit ObEncFloat(float initValue) : NumericOps(initValue) {}
};
class ObEncDouble final : public detail::EncNumber<double, EncryptType::EncDouble, ObEncDouble> {
public:
    ObEncDouble() : ObEncDouble(0.0) {}
    explicit ObEncDouble(double initValue) : NumericOps(initValue) {}
};
class ObEncDecimal final : public detail::EncNumber<Decimal, EncryptType::EncDecimal, ObEncDecimal> {
public:
    explicit ObEncDecimal(const Decimal& initValue) : NumericOps(initValue) {}
};

} // namespace Tolvan::ObservableType
