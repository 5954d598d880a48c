#pragma once
// A local setting of any serialisable type T, kept in the protected preference store as the
// Base64 text (standard alphabet, padded) of its binary serialisation; an absent value (a null
// shared_ptr, an empty optional) is kept as the empty text. It reads the store once, on the first
// read, and every write stores and announces the value, changed or not. Copied by value like the
// typed values (PrefsValue.h). Main thread only.

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"
#include "framework/persistence/BinaryFormatter.h"
#include "framework/persistence/PrefsBinding.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/persistence/Serializer.h"
#include "framework/persistence/VectorSurrogates.h"
#include "platform/crypto/Base64.h"

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tolvan {

template <class T> class PrefsData : public detail::PrefsBinding<PrefsData<T>, T> {
    using Binding = detail::PrefsBinding<PrefsData<T>, T>;
    using Binding::m_bInitialized;
    using Binding::m_currentValue;
    using Binding::m_szKey;

public:
    // Binds to `newKey` with `defaultValue` as the cache and the answer for an absent key. The
    // store is not touched.
    using Binding::Binding;

    // The value, loaded from the store on the first read. Valid until the next write or Load().
    const T& Value() const {
        if (!m_bInitialized) {
            Load();
            m_bInitialized = true;
        }
        return m_currentValue;
    }

    // Caches, stores and announces `newValue`, even when it equals the present value. A value
    // that cannot be serialised throws SerializationError after caching, before storing.
    void Value(T newValue) {
        m_currentValue = std::move(newValue);
        Save();
        m_bInitialized = true;
        this->Announce();
    }

    // Reads Value().
    operator const T&() const { return Value(); }

    // The text of Value(): its stream output when it has one, else its JSON text.
    std::string ToString() const { return TextOf(Value()); }

    // Writes the cached value to the store as ToPrefsString(cache).
    void Save() const { SecurePrefs::SetString(m_szKey, ToPrefsString(m_currentValue)); }

    // Caches ToPrefsValue(stored text, cache); the empty text when the key is absent.
    void Load() const { m_currentValue = ToPrefsValue(SecurePrefs::GetString(m_szKey), m_currentValue); }

    // The Base64 text of the value's serialisation by defaultBinaryFormatter(); the empty text
    // for an absent value. Throws SerializationError when the value cannot be serialised.
    static std::string ToPrefsString(const T& cloudValue) {
        if (detail::IsAbsentValue(cloudValue))
            return {};
        return Platform::Base64Encode(defaultBinaryFormatter().Serialize(cloudValue));
    }

    // The value of such a text; `defaultValue` for an empty text, a text that is no Base64 (logged),
    // and bytes that are no serialised T (logged by the Serializer).
    static T ToPrefsValue(std::string_view cloudString, const T& defaultValue) {
        if (cloudString.empty())
            return defaultValue;
        const std::optional<std::vector<std::uint8_t>> bytes = Platform::Base64Decode(cloudString);
        if (!bytes) {
            DebugEmpty::LogErrorFormat("PrefsData.ToPrefsValue() - not a Base64 text: [{0}]", cloudString);
            return defaultValue;
        }
        return Serializer::DeSerialize<T>(std::span<const std::uint8_t>(*bytes), &defaultBinaryFormatter(),
                                          defaultValue);
    }

    // The binary serializer of T, with the engine's vector surrogates; created on first use and
    // shared by every PrefsData<T> for the process.
    static const BinaryFormatter& defaultBinaryFormatter() {
        static const BinaryFormatter* s_bfDefault = new BinaryFormatter(CreateDefaultSurrogate());
        return *s_bfDefault;
    }

    // A new selector holding the surrogates of Engine::Vector3 and Engine::Vector2.
    static std::shared_ptr<SurrogateSelector> CreateDefaultSurrogate() {
        auto selector = std::make_shared<SurrogateSelector>();
        Vector3Extensions::AddVector3Surrogate(selector.get());
        Vector2Extensions::AddVector2Surrogate(selector.get());
        return selector;
    }

private:
    template <class V> static std::string TextOf(const V& value) {
        if constexpr (detail::Nullable<V>::value) {
            return detail::Nullable<V>::IsAbsent(value) ? std::string() : TextOf(*value);
        } else if constexpr (requires(std::ostream & out) { out << value; }) {
            std::ostringstream out;
            out << value;
            return out.str();
        } else {
            try {
                return defaultBinaryFormatter().ToJson(value).dump();
            } catch (const std::exception&) {
                return {};
            }
        }
    }
};

} // namespace Tolvan
