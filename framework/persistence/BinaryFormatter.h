#pragma once
// The framework's binary object serializer: a value becomes the CBOR form (RFC 8949) of its JSON
// tree, which is self-describing, keeps NaN and reads back bit for bit for floats. Types convert
// through nlohmann-json (to_json / from_json, or an adl_serializer); a surrogate selector may
// replace the conversion of a type, and types that consult the running formatter's selector
// (the engine's vectors, VectorSurrogates.h) are serialisable only through a surrogate.
// Reading is exact: a tree converts to a T only when the T written back gives the same tree, so a
// number of another kind (3.75 or true for an int, 5000000000 for a 32-bit int) or a field that
// does not fit is a failure, never a silent conversion.
// A formatter is immutable while it serialises; distinct threads may share one.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Tolvan {

using Json = nlohmann::json;

// A failure to turn a value into bytes or bytes into a value.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converters that replace the serialisation of particular types. Shared by the formatters that
// hold it; change it before handing it to a formatter.
class SurrogateSelector {
public:
    // Writes a T as a JSON tree, and reads it back.
    template <class T> struct Surrogate {
        std::function<Json(const T&)> write;
        std::function<T(const Json&)> read;
    };

    // Registers (or replaces) the converters of T.
    template <class T>
    void AddSurrogate(std::function<Json(const T&)> write, std::function<T(const Json&)> read) {
        m_surrogates[std::type_index(typeid(T))] =
            std::make_shared<Surrogate<T>>(Surrogate<T>{std::move(write), std::move(read)});
    }

    // The converters of T, or nullptr. Valid while this selector lives and T's entry is kept.
    template <class T> const Surrogate<T>* Find() const {
        const auto found = m_surrogates.find(std::type_index(typeid(T)));
        return found == m_surrogates.end() ? nullptr : static_cast<const Surrogate<T>*>(found->second.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> m_surrogates;
};

namespace detail {
template <class T> struct Nullable : std::false_type {};
template <class U> struct Nullable<std::shared_ptr<U>> : std::true_type {
    using Inner = U;
    static bool IsAbsent(const std::shared_ptr<U>& value) { return value == nullptr; }
    static std::shared_ptr<U> Make(U inner) { return std::make_shared<U>(std::move(inner)); }
};
template <class U> struct Nullable<std::optional<U>> : std::true_type {
    using Inner = U;
    static bool IsAbsent(const std::optional<U>& value) { return !value.has_value(); }
    static std::optional<U> Make(U inner) { return std::optional<U>(std::move(inner)); }
};

// True when `value` is an absent reference (a null shared_ptr, an empty optional).
template <class T> bool IsAbsentValue(const T& value) {
    if constexpr (Nullable<T>::value)
        return Nullable<T>::IsAbsent(value);
    else
        return false;
}

// The tree of CBOR `bytes`, all of them; throws SerializationError for anything else, including
// arrays and maps nested deeper than kMaxCborDepth (the reader recurses once per level).
inline constexpr int kMaxCborDepth = 64;
Json ReadCborTree(std::span<const std::uint8_t> bytes);

// Whether two trees are the same value of the same kinds: integers equal whether read signed or
// unsigned, floats equal as numbers (NaN equal to NaN), never an integer equal to a float or a
// bool equal to a number; objects agree on every key both hold (a field added or dropped since
// the value was saved is no mismatch).
bool SameTree(const Json& a, const Json& b);

// A converter casts a float straight to an integer field, which is undefined for a value outside
// the field's range. CastSafeShape gives a copy of `tree` whose floats an integer cast may meet
// safely (those that are neither finite nor inside (-1, 128) are replaced by stand-ins: 0.1 for
// one beyond any float, which only a double field keeps exactly, and 0.5 for the rest), and
// nullopt when `tree` has no such float. Reading that copy first shows whether such a float meets
// an integer field, without the cast.
std::optional<Json> CastSafeShape(const Json& tree);
} // namespace detail

class BinaryFormatter {
public:
    // A formatter without surrogates.
    BinaryFormatter() = default;
    // A formatter that consults `selector` (may be null).
    explicit BinaryFormatter(std::shared_ptr<SurrogateSelector> selector) : m_selector(std::move(selector)) {}

    // The selector in use; null when there is none.
    const std::shared_ptr<SurrogateSelector>& surrogateSelector() const { return m_selector; }

    // The bytes of `graph`. Throws SerializationError when a part of it cannot be written.
    template <class T> std::vector<std::uint8_t> Serialize(const T& graph) const {
        const Json tree = ToJson(graph);
        try {
            return Json::to_cbor(tree);
        } catch (const std::exception& error) {
            throw SerializationError(error.what());
        }
    }

    // The value of `bytes`. An encoded absent value gives an absent T when T can be absent (a
    // shared_ptr or an optional). Throws SerializationError for bytes that are no serialised
    // value, hold a value of another type, or have bytes left over.
    template <class T> T Deserialize(std::span<const std::uint8_t> bytes) const {
        return FromJson<T>(detail::ReadCborTree(bytes));
    }

    // The JSON tree of `graph`, with this formatter's surrogates. Throws SerializationError.
    template <class T> Json ToJson(const T& graph) const {
        const Scope scope(this);
        try {
            return ToJsonTree(graph);
        } catch (const SerializationError&) {
            throw;
        } catch (const std::exception& error) {
            throw SerializationError(error.what());
        }
    }

    // The T of a JSON tree, with this formatter's surrogates, when writing that T back gives the
    // same tree (SameTree). Throws SerializationError for a tree of another type.
    template <class T> T FromJson(const Json& tree) const {
        if (const std::optional<Json> shape = detail::CastSafeShape(tree))
            ExactFromJson<T>(*shape);
        return ExactFromJson<T>(tree);
    }

    // The formatter whose call is running on this thread, or nullptr outside any call: converters
    // of nested values reach the selector through it. Transient.
    static const BinaryFormatter* current();

private:
    // Marks this formatter as the running one on this thread for the length of a call.
    class Scope {
    public:
        explicit Scope(const BinaryFormatter* formatter);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const BinaryFormatter* m_previous;
    };

    template <class T> T ExactFromJson(const Json& tree) const {
        T value = [&] {
            const Scope scope(this);
            try {
                return FromJsonTree<T>(tree);
            } catch (const SerializationError&) {
                throw;
            } catch (const std::exception& error) {
                throw SerializationError(error.what());
            }
        }();
        if (!detail::SameTree(ToJson(value), tree))
            throw SerializationError("the stored value is of another type, or a number that does not fit its field");
        return value;
    }

    template <class T> Json ToJsonTree(const T& graph) const {
        if constexpr (detail::Nullable<T>::value) {
            if (detail::Nullable<T>::IsAbsent(graph))
                return Json(nullptr);
            return ToJsonTree(*graph);
        } else {
            if (m_selector)
                if (const auto* surrogate = m_selector->Find<T>())
                    return surrogate->write(graph);
            return Json(graph);
        }
    }

    template <class T> T FromJsonTree(const Json& tree) const {
        if constexpr (detail::Nullable<T>::value) {
            if (tree.is_null())
                return T{};
            return detail::Nullable<T>::Make(FromJsonTree<typename detail::Nullable<T>::Inner>(tree));
        } else {
            if (m_selector)
                if (const auto* surrogate = m_selector->Find<T>())
                    return surrogate->read(tree);
            return tree.get<T>();
        }
    }

    std::shared_ptr<SurrogateSelector> m_selector;
};

// The surrogate of T in the running formatter's selector, or nullptr (also outside any call).
template <class T> const SurrogateSelector::Surrogate<T>* ActiveSurrogate() {
    const BinaryFormatter* formatter = BinaryFormatter::current();
    if (formatter == nullptr || !formatter->surrogateSelector())
        return nullptr;
    return formatter->surrogateSelector()->Find<T>();
}

} // namespace Tolvan
