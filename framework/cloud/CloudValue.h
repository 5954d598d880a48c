#pragma once
// Cloud values: typed values of the player's progress held in memory, with a local copy in the
// protected preference store (SecurePrefs) under the value's key and a cloud variable of the
// game services (Platform::CloudVariable) under the same key. The cloud manager never touches a
// single value: it issues five static requests (initialise, commit to cloud, pull from cloud,
// push to local, pull from local) that every living value answers in order of construction.
//
//   CloudValue               the untyped base: the requests, the loaded flag, the guarded steps
//   CloudValueOf<T>          a value of T with its deferred initialisation
//   CloudVariableValue<T>    a value of T over a typed cloud variable and a local pusher/puller
//
// A value is built (no variable, empty key), then initialised (its variable exists: after
// ReqInitialize, or at once when built later), then loaded (after a pull from the cloud or from
// the local copy; never cleared). Only loaded values are committed to the cloud or pushed to the
// local store by the requests. Main thread only.

#include "framework/base/DateTime.h"
#include "framework/events/EventEx.h"

#include "platform/gameservices/CloudVariable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace Platform {
class GameServices;
}

namespace Tolvan {

// How a competing value settles against the held one: the later write, the higher or the lower.
enum class CloudPersistence : std::int16_t { LATEST = 0, HIGHEST = 1, LOWEST = 2 };

class CloudValue {
public:
    CloudValue(const CloudValue&) = delete;
    CloudValue& operator=(const CloudValue&) = delete;
    // Leaves the five request lists.
    virtual ~CloudValue();

    // Writes the value to its cloud variable (the variable keeps it only where its policy lets it).
    virtual void CommitCloud() = 0;
    // Takes the cloud variable's value.
    virtual void PullCloud() = 0;
    // Writes the value's local copy.
    virtual void PushLocal() = 0;
    // Takes the local copy's value.
    virtual void PullLocal() = 0;
    // The cloud variable's key; empty while it has none.
    virtual std::string key() const = 0;

    // Set once the value was pulled from the cloud or from its local copy.
    bool isLoaded() const { return m_bLoaded; }

    // CommitCloud when loaded; otherwise only a warning line.
    void SaveCloud();
    // PushLocal when loaded; otherwise only a warning line.
    void SaveLocal();
    // Marks the value loaded, then PullCloud.
    void LoadCloud();
    // Marks the value loaded, then PullLocal.
    void LoadLocal();

    // Set once by ReqInitialize.
    static bool isInitialized();
    // The request events; handlers run in order of value construction.
    static EventEx::Type<>& onInitialized();
    static EventEx::Type<>& onCommitCloud();
    static EventEx::Type<>& onPullCloud();
    static EventEx::Type<>& onPushLocal();
    static EventEx::Type<>& onPullLocal();

    // Initialises every value built so far (once; a second call does nothing).
    static void ReqInitialize();
    // SaveCloud, LoadCloud, SaveLocal and LoadLocal of every value.
    static void ReqCommitCloud();
    static void ReqPullCloud();
    static void ReqPushLocal();
    static void ReqPullLocal();

    // The game services whose cloud variables the values create (not owned; may be null, and
    // then each value keeps a variable of its own that takes part in no save or load). Set it
    // before ReqInitialize; the cloud manager does.
    static void SetGameServices(Platform::GameServices* services);
    static Platform::GameServices* gameServices();

    // Wall-clock milliseconds since 1970, the write time a cloud variable keeps.
    static std::int64_t NowMs();

protected:
    // Joins the four data requests (SaveCloud, LoadCloud, SaveLocal, LoadLocal).
    CloudValue();

    // Creates (or finds) the cloud variable `key` through the game services, or makes a lone one.
    static std::shared_ptr<Platform::CloudVariable> CreateVariable(const std::string& key, CloudPersistence type,
                                                                   const Platform::CloudScalar& value,
                                                                   const Platform::CloudScalar& defaultValue);
    // Says once per key, on standard error, that the cloud variable holds another type than the
    // value, which keeps what it holds.
    static void ReportWrongType(const std::string& key);

    // Runs the value's deferred initialisation now (isInitialized) or at ReqInitialize. The most
    // derived class calls it at the end of its constructor: a base's constructor cannot reach the
    // derived class's Initialize.
    void Attach();
    // The deferred initialisation with the constructor's arguments.
    virtual void RunInitialize() = 0;
    // Back to the built state, as in a new process: no variable, not loaded, the value in memory
    // at its first state. For the test reset of the framework's statics.
    virtual void Detach() = 0;

    bool m_bLoaded = false;

private:
    void OnInitialized() { RunInitialize(); }
    static void ResetStatics();
};

namespace detail {

// The cloud variable's scalar of a value, and back (nullopt when the scalar holds another type).
template <class T> Platform::CloudScalar ToCloudScalar(const T& value) {
    if constexpr (std::is_same_v<T, DateTime>)
        return Platform::CloudTicks{value.Ticks()};
    else
        return Platform::CloudScalar(std::in_place_type<T>, value);
}

template <class T> std::optional<T> FromCloudScalar(const Platform::CloudScalar& scalar) {
    if constexpr (std::is_same_v<T, DateTime>) {
        const Platform::CloudTicks* ticks = std::get_if<Platform::CloudTicks>(&scalar);
        if (ticks == nullptr)
            return std::nullopt;
        return DateTime(ticks->ticks);
    } else {
        const T* held = std::get_if<T>(&scalar);
        if (held == nullptr)
            return std::nullopt;
        return *held;
    }
}

} // namespace detail

// A cloud value of T: keeps the constructor's arguments for its deferred Initialize.
template <class T> class CloudValueOf : public CloudValue {
public:
    using ValueType = T;

    virtual T value() const = 0;
    virtual void value(const T& newValue) = 0;
    // Creates the cloud variable (key, policy, initial value, default).
    virtual void Initialize(const std::string& key, CloudPersistence type, const T& value, const T& defaultValue) = 0;

    // value = newValue, then PushLocal at once, loaded or not.
    void SetValue(const T& newValue) {
        value(newValue);
        PushLocal();
    }

protected:
    CloudValueOf(std::string key, CloudPersistence type, T newValue, T defaultValue)
        : m_initKey(std::move(key)), m_initType(type), m_initValue(std::move(newValue)),
          m_initDefault(std::move(defaultValue)) {}

    void RunInitialize() override { Initialize(m_initKey, m_initType, m_initValue, m_initDefault); }

private:
    std::string m_initKey;
    CloudPersistence m_initType;
    T m_initValue;
    T m_initDefault;
};

// A cloud value over a typed cloud variable, with the local copy written by `m_localPusher`
// and read by `m_localPuller`.
template <class T> class CloudVariableValue : public CloudValueOf<T> {
public:
    using LocalPusher = EventEx::Type<std::string, T>;
    using LocalPuller = EventEx::TypeCheck<T, std::string, T>;

    // The cloud variable's key; empty while it has none.
    std::string key() const override { return m_cloudValue ? m_cloudValue->key() : std::string(); }
    // The cloud variable's default, or T's (0, false, the minimum date-time) while it has none.
    T defaultValue() const {
        if (!m_cloudValue)
            return T{};
        return detail::FromCloudScalar<T>(m_cloudValue->defaultValue()).value_or(T{});
    }
    // The cloud variable; null until initialised. For the services and tests.
    const std::shared_ptr<Platform::CloudVariable>& cloudVariable() const { return m_cloudValue; }

    void Initialize(const std::string& key, CloudPersistence type, const T& value, const T& defaultValue) override {
        m_cloudValue = this->CreateVariable(key, type, detail::ToCloudScalar(value), detail::ToCloudScalar(defaultValue));
    }

    // The cloud variable's value = value.
    void CommitCloud() override {
        if (m_cloudValue)
            m_cloudValue->Write(detail::ToCloudScalar(this->value()), CloudValue::NowMs());
    }

    // value = the cloud variable's value. The local copy competes first under the variable's
    // policy: a cloud that never received the local best (a first start, a database moved
    // aside, an offline run) must not lower it. Under LATEST the local copy carries no write
    // time, so the cloud's value wins.
    void PullCloud() override {
        if (!m_cloudValue)
            return;
        const T local = m_localPuller.Call(key(), defaultValue());
        m_cloudValue->Merge(Platform::CloudEntry{detail::ToCloudScalar(local), 0});
        if (const std::optional<T> held = detail::FromCloudScalar<T>(m_cloudValue->value()))
            this->value(*held);
        else
            this->ReportWrongType(key());
    }

    // The local copy = value, once the variable exists.
    void PushLocal() override {
        if (m_cloudValue)
            m_localPusher.Call(key(), this->value());
    }

    // value = the local copy (the variable's default when absent), once the variable exists.
    void PullLocal() override {
        if (m_cloudValue)
            this->value(m_localPuller.Call(key(), defaultValue()));
    }

protected:
    CloudVariableValue(std::string key, CloudPersistence type, T newValue, T defaultValue, LocalPusher localPusher,
                       LocalPuller localPuller)
        : CloudValueOf<T>(std::move(key), type, std::move(newValue), std::move(defaultValue)),
          m_localPusher(std::move(localPusher)), m_localPuller(std::move(localPuller)) {}

    void DropVariable() {
        m_cloudValue.reset();
        this->m_bLoaded = false;
    }

    std::shared_ptr<Platform::CloudVariable> m_cloudValue;
    LocalPusher m_localPusher;
    LocalPuller m_localPuller;
};

} // namespace Tolvan
