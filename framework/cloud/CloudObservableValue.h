#pragma once
// Cloud values held in a protected observable value (ObservableType), so the UI can follow them:
// CloudObEncBool, CloudObEncInt, CloudObEncFloat, CloudObEncLong and CloudObEncDouble, with their
// local copies under their keys in the protected preference store; and CloudValueDateTime, whose
// local copy is a tick count. The observable starts at its own zero, not at the constructor's
// value: that value only seeds the cloud variable, and the value in memory stays at zero until it
// is loaded or written. Main thread only.

#include "framework/cloud/CloudValue.h"
#include "framework/events/ObservableType.h"
#include "framework/persistence/SecurePrefs.h"

#include <cstdint>
#include <string>

namespace Tolvan {

namespace detail {

// The protected store's set and get of each type, as the cloud values' local pusher and puller.
template <class T> struct CloudLocalStore;
template <> struct CloudLocalStore<bool> {
    static void Push(const std::string& key, const bool& value) { SecurePrefs::SetBool(key, value); }
    static bool Pull(const std::string& key, const bool& fallback) { return SecurePrefs::GetBool(key, fallback); }
};
template <> struct CloudLocalStore<std::int32_t> {
    static void Push(const std::string& key, const std::int32_t& value) { SecurePrefs::SetInt(key, value); }
    static std::int32_t Pull(const std::string& key, const std::int32_t& fallback) {
        return SecurePrefs::GetInt(key, fallback);
    }
};
template <> struct CloudLocalStore<float> {
    static void Push(const std::string& key, const float& value) { SecurePrefs::SetFloat(key, value); }
    static float Pull(const std::string& key, const float& fallback) { return SecurePrefs::GetFloat(key, fallback); }
};
template <> struct CloudLocalStore<std::int64_t> {
    static void Push(const std::string& key, const std::int64_t& value) { SecurePrefs::SetLong(key, value); }
    static std::int64_t Pull(const std::string& key, const std::int64_t& fallback) {
        return SecurePrefs::GetLong(key, fallback);
    }
};
template <> struct CloudLocalStore<double> {
    static void Push(const std::string& key, const double& value) { SecurePrefs::SetDouble(key, value); }
    static double Pull(const std::string& key, const double& fallback) { return SecurePrefs::GetDouble(key, fallback); }
};
// The encoding of PrefsDateTime: the tick count, the kind dropped; a count outside the range
// reads as the fallback.
template <> struct CloudLocalStore<DateTime> {
    static void Push(const std::string& key, const DateTime& value) { SecurePrefs::SetLong(key, value.Ticks()); }
    static DateTime Pull(const std::string& key, const DateTime& fallback) {
        const std::optional<DateTime> stored = DateTime::FromTicks(SecurePrefs::GetLong(key, fallback.Ticks()));
        return stored ? *stored : DateTime(fallback.Ticks());
    }
};

template <class T> typename CloudVariableValue<T>::LocalPusher LocalPusherOf() {
    return typename CloudVariableValue<T>::LocalPusher(EventEx::On<std::string, T>(&CloudLocalStore<T>::Push));
}
template <class T> typename CloudVariableValue<T>::LocalPuller LocalPullerOf() {
    return typename CloudVariableValue<T>::LocalPuller(EventEx::Check<T, std::string, T>(&CloudLocalStore<T>::Pull));
}

} // namespace detail

// A cloud value whose value lives in the observable `TObservable`; its observers hear every change.
template <class TValue, class TObservable> class CloudObservableValue : public CloudVariableValue<TValue> {
public:
    TValue value() const override { return m_observer.Value(); }
    void value(const TValue& newValue) override { m_observer.Value(newValue); }
    using CloudValueOf<TValue>::value;

    // The observable that holds the value.
    TObservable& observer() { return m_observer; }
    const TObservable& observer() const { return m_observer; }

protected:
    CloudObservableValue(std::string key, CloudPersistence type, TValue newValue, TValue defaultValue)
        : CloudVariableValue<TValue>(std::move(key), type, std::move(newValue), std::move(defaultValue),
                                     detail::LocalPusherOf<TValue>(), detail::LocalPullerOf<TValue>()) {}

    void Detach() override {
        this->DropVariable();
        m_observer.Value(TValue{});
    }

    TObservable m_observer;
};

class CloudObEncBool final : public CloudObservableValue<bool, ObservableType::ObEncBool> {
public:
    CloudObEncBool(std::string key, CloudPersistence type, bool value, bool defaultValue)
        : CloudObservableValue(std::move(key), type, value, defaultValue) {
        Attach();
    }
};

class CloudObEncInt final : public CloudObservableValue<std::int32_t, ObservableType::ObEncInt> {
public:
    CloudObEncInt(std::string key, CloudPersistence type, std::int32_t value, std::int32_t defaultValue)
        : CloudObservableValue(std::move(key), type, value, defaultValue) {
        Attach();
    }
};

class CloudObEncFloat final : public CloudObservableValue<float, ObservableType::ObEncFloat> {
public:
    CloudObEncFloat(std::string key, CloudPersistence type, float value, float defaultValue)
        : CloudObservableValue(std::move(key), type, value, defaultValue) {
        Attach();
    }
};

class CloudObEncLong final : public CloudObservableValue<std::int64_t, ObservableType::ObEncLong> {
public:
    CloudObEncLong(std::string key, CloudPersistence type, std::int64_t value, std::int64_t defaultValue)
        : CloudObservableValue(std::move(key), type, value, defaultValue) {
        Attach();
    }
};

// Takes its initial value as a 64-bit integer.
class CloudObEncDouble final : public CloudObservableValue<double, ObservableType::ObEncDouble> {
public:
    CloudObEncDouble(std::string key, CloudPersistence type, std::int64_t value, double defaultValue)
        : CloudObservableValue(std::move(key), type, static_cast<double>(value), defaultValue) {
        Attach();
    }
};

// A date-time cloud value; the local copy is the tick count (the kind is dropped, a read gives
// an unspecified kind).
class CloudValueDateTime final : public CloudVariableValue<DateTime> {
public:
    CloudValueDateTime(std::string key, CloudPersistence type, DateTime value, DateTime defaultValue)
        : CloudVariableValue(std::move(key), type, value, defaultValue, detail::LocalPusherOf<DateTime>(),
                             detail::LocalPullerOf<DateTime>()) {
        Attach();
    }

    DateTime value() const override { return m_localValue; }
    void value(const DateTime& newValue) override { m_localValue = newValue; }
    using CloudValueOf::value;

    static void PushLocalDateTime(const std::string& newKey, const DateTime& newValue) {
        detail::CloudLocalStore<DateTime>::Push(newKey, newValue);
    }
    static DateTime PullLocalDateTime(const std::string& newKey, const DateTime& defaultValue) {
        return detail::CloudLocalStore<DateTime>::Pull(newKey, defaultValue);
    }

protected:
    void Detach() override {
        DropVariable();
        m_localValue = DateTime();
    }

private:
    DateTime m_localValue;
};

} // namespace Tolvan
