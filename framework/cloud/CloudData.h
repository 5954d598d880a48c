#pragma once
// Cloud values of any serialisable type, kept as text: CloudData<T> (a text cloud variable and a
// text local copy, both the Base64 of T's binary serialisation, as PrefsData<T> keeps it) and
// CloudDictionary<TKey,TValue>, a dictionary whose every change rewrites its local copy once the
// value is loaded. Main thread only.

#include "framework/cloud/CloudValue.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"
#include "framework/persistence/PrefsData.h"
#include "framework/persistence/SecurePrefs.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tolvan {

template <class T> class CloudData : public CloudValueOf<T> {
public:
    CloudData(std::string key, CloudPersistence type, T value, T defaultValue)
        : CloudValueOf<T>(std::move(key), type, std::move(value), defaultValue) {
        if (!CloudValue::isInitialized())
            m_localValue = std::move(defaultValue);
        this->Attach();
    }

    T value() const override { return m_localValue; }
    void value(const T& newValue) override { m_localValue = newValue; }
    using CloudValueOf<T>::value;

    std::string key() const override { return m_cloudValue ? m_cloudValue->key() : std::string(); }
    // The cloud variable's default text as a T (T's empty value for an empty text).
    T defaultValue() const { return ToCloudValue(DefaultText(), T{}); }

    void Initialize(const std::string& key, CloudPersistence type, const T& value, const T& defaultValue) override {
        m_cloudValue = CloudValue::CreateVariable(key, type, ToCloudString(value), ToCloudString(defaultValue));
    }

    void CommitCloud() override {
        if (!m_cloudValue) {
            DebugEmpty::LogErrorFormat("CloudData<{0}>.CommitCloud() is failed - not Initialized",
                                       EventEx::detail::TypeName<T>());
            return;
        }
        m_cloudValue->Write(ToCloudString(m_localValue), CloudValue::NowMs());
    }
    void PullCloud() override {
        if (!m_cloudValue)
            return;
        const std::string* text = std::get_if<std::string>(&m_cloudValue->value());
        if (text == nullptr) {
            CloudValue::ReportWrongType(key());
            return;
        }
        m_localValue = ToCloudValue(*text, defaultValue());
    }
    void PushLocal() override {
        if (!m_cloudValue) {
            DebugEmpty::LogErrorFormat("CloudData<{0}>.PushLocal() is failed - not Initialized",
                                       EventEx::detail::TypeName<T>());
            return;
        }
        SecurePrefs::SetString(key(), ToCloudString(m_localValue));
    }
    void PullLocal() override {
        if (m_cloudValue)
            m_localValue = ToCloudValue(SecurePrefs::GetString(key(), DefaultText()), defaultValue());
    }

    // The text form of PrefsData<T>: Base64 of the binary serialisation, empty for an absent value.
    static std::string ToCloudString(const T& cloudValue) { return PrefsData<T>::ToPrefsString(cloudValue); }
    // The value of such a text; `defaultValue` for an empty text or one that does not deserialise.
    static T ToCloudValue(const std::string& cloudString, const T& defaultValue) {
        return PrefsData<T>::ToPrefsValue(cloudString, defaultValue);
    }
    // T's binary serializer with the vector surrogates, shared with PrefsData<T>.
    static const BinaryFormatter& defaultBinaryFormatter() { return PrefsData<T>::defaultBinaryFormatter(); }
    static std::shared_ptr<SurrogateSelector> CreateDefaultSurrogate() { return PrefsData<T>::CreateDefaultSurrogate(); }

protected:
    void Detach() override {
        m_cloudValue.reset();
        this->m_bLoaded = false;
        m_localValue = T{};
    }

    std::string DefaultText() const {
        if (!m_cloudValue)
            return {};
        const std::string* text = std::get_if<std::string>(&m_cloudValue->defaultValue());
        return text != nullptr ? *text : std::string();
    }

    std::shared_ptr<Platform::CloudVariable> m_cloudValue;
    T m_localValue{};
};

// A dictionary kept as one cloud text. Reads pass straight to the dictionary; every change (an
// indexer write, Add, Clear, a Remove that removed something) changes the held dictionary and then
// calls SaveLocal, so the local copy follows once the value is loaded. Starts empty, with an
// empty dictionary as its default.
template <class TKey, class TValue> class CloudDictionary final : public CloudData<std::map<TKey, TValue>> {
    using Base = CloudData<std::map<TKey, TValue>>;

public:
    using Map = std::map<TKey, TValue>;
    using Pair = std::pair<const TKey, TValue>;

    CloudDictionary(std::string key, CloudPersistence type) : Base(std::move(key), type, Map{}, Map{}) {}

    // The value under `key` (read); a missing key throws std::out_of_range, as a dictionary does.
    const TValue& operator[](const TKey& key) const { return this->m_localValue.at(key); }
    // Stores `value` under `key`.
    void Set(const TKey& key, TValue value) {
        this->m_localValue[key] = std::move(value);
        this->SaveLocal();
    }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& pair : this->m_localValue)
            keys.push_back(pair.first);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& pair : this->m_localValue)
            values.push_back(pair.second);
        return values;
    }
    std::size_t Count() const { return this->m_localValue.size(); }
    // Adds a new key; a present key throws std::invalid_argument and changes nothing.
    void Add(const TKey& key, TValue value) {
        if (!this->m_localValue.emplace(key, std::move(value)).second)
            throw std::invalid_argument("CloudDictionary.Add - the key is already present");
        this->SaveLocal();
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }
    void Clear() {
        this->m_localValue.clear();
        this->SaveLocal();
    }
    bool ContainsKey(const TKey& key) const { return this->m_localValue.count(key) > 0; }
    // Whether the pair's key is present; the value is not compared.
    bool Contains(const Pair& pair) const { return ContainsKey(pair.first); }
    bool Remove(const TKey& key) {
        if (this->m_localValue.erase(key) == 0)
            return false;
        this->SaveLocal();
        return true;
    }
    // Removes the pair's key.
    bool Remove(const Pair& pair) { return Remove(pair.first); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto found = this->m_localValue.find(key);
        if (found == this->m_localValue.end())
            return false;
        value = found->second;
        return true;
    }
    auto begin() const { return this->m_localValue.begin(); }
    auto end() const { return this->m_localValue.end(); }

    [[noreturn]] bool IsReadOnly() const { throw std::logic_error("CloudDictionary.IsReadOnly is not implemented"); }
    [[noreturn]] void CopyTo(std::vector<Pair>&, std::size_t) const {
        throw std::logic_error("CloudDictionary.CopyTo is not implemented");
    }
};

} // namespace Tolvan
