#pragma once
// Internal: component type tests for the UI's per-frame walks. A failed dynamic_cast compares
// type names with strcmp at every step of the hierarchy, and the UI asks "is this a Graphic, a
// handler, a mask?" of every component of every object every frame. The answer depends only
// on the component's dynamic type, so it is kept per type (keyed by its type_info's address; a
// duplicate type_info only adds an entry with the same, freshly computed, answer). Main thread
// only.

#include "engine/core/SceneObject.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine::UI::detail {

// `component` as a T, or nullptr; the same answer as dynamic_cast.
template <class T> T* As(Component* component) {
    if (component == nullptr)
        return nullptr;
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*component);
    for (const auto& [seen, isT] : known)
        if (seen == type)
            return isT ? dynamic_cast<T*>(component) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

// The first component of `object` that is a T, or nullptr. Transient.
template <class T> T* Find(const SceneObject* object) {
    for (Component* component : object->components())
        if (T* typed = As<T>(component))
            return typed;
    return nullptr;
}

} // namespace Engine::UI::detail
