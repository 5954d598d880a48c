/*
 * Holds the field converters of both vector types and builds formatters that know them. The same
 * converters serve plain JSON and the surrogates, so a vector has the same fields either way.
 */
#include "framework/persistence/VectorSurrogates.h"

namespace Tolvan {

namespace detail {

// Each inner pair starts with a string, which makes nlohmann build an object rather than an array.
Json Vector2ToJson(const Engine::Vector2& value) {
    return Json{{"x", value.x}, {"y", value.y}};
}

// A field holding text throws just as a missing one does; extra fields are ignored.
Engine::Vector2 Vector2FromJson(const Json& tree) {
    return Engine::Vector2(tree.at("x").get<float>(), tree.at("y").get<float>());
}

Json Vector3ToJson(const Engine::Vector3& value) {
    return Json{{"x", value.x}, {"y", value.y}, {"z", value.z}};
}

Engine::Vector3 Vector3FromJson(const Json& tree) {
    return Engine::Vector3(tree.at("x").get<float>(), tree.at("y").get<float>(), tree.at("z").get<float>());
}

} // namespace detail

namespace {
std::shared_ptr<BinaryFormatter> FormatterWith(void (*addSurrogate)(SurrogateSelector*)) {
    auto selector = std::make_shared<SurrogateSelector>();
    // Registration comes first because the move below leaves this pointer empty. Each call builds
    // its own selector, so formatters share no surrogates.
    addSurrogate(selector.get());
    return std::make_shared<BinaryFormatter>(std::move(selector));
}
} // namespace

void Vector2Extensions::AddVector2Surrogate(SurrogateSelector* ss) {
    if (ss != nullptr)
        ss->AddSurrogate<Engine::Vector2>(&detail::Vector2ToJson, &detail::Vector2FromJson);
}

std::shared_ptr<BinaryFormatter> Vector2Extensions::CreateBinaryFormatter() {
    return FormatterWith(&AddVector2Surrogate);
}

void Vector3Extensions::AddVector3Surrogate(SurrogateSelector* ss) {
    if (ss != nullptr)
        ss->AddSurrogate<Engine::Vector3>(&detail::Vector3ToJson, &detail::Vector3FromJson);
}

std::shared_ptr<BinaryFormatter> Vector3Extensions::CreateBinaryFormatter() {
    return FormatterWith(&AddVector3Surrogate);
}

} // namespace Tolvan
