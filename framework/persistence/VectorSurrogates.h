#pragma once
// Serialisation of the engine's 2D and 3D vectors. In JSON documents a vector is an object with
// the float fields "x", "y" (and "z"). Inside a BinaryFormatter call a vector is written only
// through a surrogate of the formatter's selector (AddVector2Surrogate / AddVector3Surrogate):
// without one, serialising it fails, as for any type the binary form does not know.
// Include this header wherever vectors are converted to or from JSON.

#include "engine/math/Math.h"
#include "framework/persistence/BinaryFormatter.h"

#include <memory>

namespace Tolvan {

class Vector2Extensions {
public:
    // Registers the "x", "y" converters of Engine::Vector2 in `ss`; nothing when `ss` is null.
    static void AddVector2Surrogate(SurrogateSelector* ss);
    // A binary formatter whose selector holds the Vector2 surrogate.
    static std::shared_ptr<BinaryFormatter> CreateBinaryFormatter();
};

class Vector3Extensions {
public:
    // Registers the "x", "y", "z" converters of Engine::Vector3 in `ss`; nothing when `ss` is null.
    static void AddVector3Surrogate(SurrogateSelector* ss);
    // A binary formatter whose selector holds the Vector3 surrogate.
    static std::shared_ptr<BinaryFormatter> CreateBinaryFormatter();
};

namespace detail {
// The JSON object of a vector, and the vector of such an object (throws for a missing field).
Json Vector2ToJson(const Engine::Vector2& value);
Engine::Vector2 Vector2FromJson(const Json& tree);
Json Vector3ToJson(const Engine::Vector3& value);
Engine::Vector3 Vector3FromJson(const Json& tree);

// The running formatter's surrogate of V; throws SerializationError when it has none.
template <class V> const SurrogateSelector::Surrogate<V>& RequiredSurrogate(const char* typeName) {
    const auto* surrogate = ActiveSurrogate<V>();
    if (surrogate == nullptr)
        throw SerializationError(std::string("Type '") + typeName +
                                 "' is not serializable without a surrogate.");
    return *surrogate;
}

// Inside a binary formatter call, the selector's surrogate of V; outside, the plain JSON form.
template <class V> Json VectorToJson(const V& value, Json (*plain)(const V&), const char* typeName) {
    if (BinaryFormatter::current() == nullptr)
        return plain(value);
    return RequiredSurrogate<V>(typeName).write(value);
}
template <class V> V VectorFromJson(const Json& tree, V (*plain)(const Json&), const char* typeName) {
    if (BinaryFormatter::current() == nullptr)
        return plain(tree);
    return RequiredSurrogate<V>(typeName).read(tree);
}
} // namespace detail

} // namespace Tolvan

namespace nlohmann {

template <> struct adl_serializer<Engine::Vector2> {
    static void to_json(json& tree, const Engine::Vector2& value) {
        tree = Tolvan::detail::VectorToJson(value, &Tolvan::detail::Vector2ToJson, "Engine::Vector2");
    }
    static void from_json(const json& tree, Engine::Vector2& value) {
        value = Tolvan::detail::VectorFromJson(tree, &Tolvan::detail::Vector2FromJson, "Engine::Vector2");
    }
};

template <> struct adl_serializer<Engine::Vector3> {
    static void to_json(json& tree, const Engine::Vector3& value) {
        tree = Tolvan::detail::VectorToJson(value, &Tolvan::detail::Vector3ToJson, "Engine::Vector3");
    }
    static void from_json(const json& tree, Engine::Vector3& value) {
        value = Tolvan::detail::VectorFromJson(tree, &Tolvan::detail::Vector3FromJson, "Engine::Vector3");
    }
};

} // namespace nlohmann
