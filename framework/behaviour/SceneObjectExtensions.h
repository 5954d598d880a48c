#pragma once
// Null-safe helpers for switching scene objects on and off. Every helper first checks that its
// target exists and silently does nothing when it does not. Sequences may hold SceneObject*,
// components, or Refs to either; a missing sequence is a null pointer.

#include "engine/core/SceneObject.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace Tolvan {

namespace detail {
inline Engine::SceneObject* ObjectOf(Engine::SceneObject* object) { return object; }
inline Engine::SceneObject* ObjectOf(const Engine::Component* component) {
    return component != nullptr ? component->sceneObject() : nullptr;
}
template <class T>
Engine::SceneObject* ObjectOf(const Engine::Ref<T>& ref) {
    return ObjectOf(ref.Get());
}
template <class Sequence>
void SetActiveIndexOf(const Sequence& items, int iIndex) {
    int index = 0;
    for (const auto& item : items) {
        if (Engine::SceneObject* object = ObjectOf(item))
            object->SetActive(index == iIndex);
        ++index;
    }
}
} // namespace detail

class SceneObjectExtensions {
public:
    // Activates or deactivates one scene object.
    static void SafeSetActive(Engine::SceneObject* object, bool bActive) {
        if (object != nullptr)
            object->SetActive(bActive);
    }
    static void SafeSetActive(const Engine::Ref<Engine::SceneObject>& object, bool bActive) {
        SafeSetActive(object.Get(), bActive);
    }

    // The same for every object of a sequence; a null sequence does nothing.
    template <class Sequence>
    static void SetActiveAll(const Sequence* objects, bool bActive) {
        if (objects != nullptr)
            for (const auto& item : *objects)
                SafeSetActive(detail::ObjectOf(item), bActive);
    }
    template <class Sequence>
    static void SetActiveAll(const Sequence& objects, bool bActive) {
        SetActiveAll(&objects, bActive);
    }

    // Activates the object at iIndex and deactivates all others; an index outside the list
    // deactivates every one.
    template <class Sequence>
    static void SetActiveIndex(const Sequence* objects, int iIndex) {
        if (objects != nullptr)
            detail::SetActiveIndexOf(*objects, iIndex);
    }
    template <class Sequence>
    static void SetActiveIndex(const Sequence& objects, int iIndex) {
        SetActiveIndex(&objects, iIndex);
    }
    // The enumeration value is the index; enumerations of another underlying type than int are
    // rejected at compile time.
    template <class Sequence, class Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
    static void SetActiveIndex(const Sequence& objects, Enum eIndex) {
        static_assert(std::is_same_v<std::underlying_type_t<Enum>, int>, "the enumeration must be int-based");
        SetActiveIndex(&objects, static_cast<int>(eIndex));
    }

    // Sets the same text on every text element of a sequence (anything with text(std::string)),
    // skipping missing ones.
    template <class Sequence>
    static void SetTextAll(const Sequence* texts, const std::string& newText) {
        if (texts == nullptr)
            return;
        for (const auto& text : *texts)
            if (auto* element = ToPointer(text))
                element->text(newText);
    }
    template <class Sequence>
    static void SetTextAll(const Sequence& texts, const std::string& newText) {
        SetTextAll(&texts, newText);
    }

private:
    template <class T>
    static T* ToPointer(T* pointer) { return pointer; }
    template <class T>
    static T* ToPointer(const Engine::Ref<T>& ref) { return ref.Get(); }
};

class ComponentExtensions {
public:
    // Activates or deactivates the component's scene object.
    static void SafeSetActive(const Engine::Component* component, bool bActive) {
        SceneObjectExtensions::SafeSetActive(detail::ObjectOf(component), bActive);
    }
    template <class T>
    static void SafeSetActive(const Engine::Ref<T>& component, bool bActive) {
        SafeSetActive(component.Get(), bActive);
    }
};

class BehaviourExtensions {
public:
    // Destroys the scene objects of every child of the component's transform (always taking
    // child 0), then detaches all children, so the transform has none from now on.
    static void SafeDestroyChildren(const Engine::Component* component);

    // As for scene objects, on the components' scene objects.
    template <class Sequence>
    static void SetActiveAll(const Sequence& components, bool bActive) {
        SceneObjectExtensions::SetActiveAll(&components, bActive);
    }
    template <class Sequence>
    static void SetActiveIndex(const Sequence& components, int iIndex) {
        SceneObjectExtensions::SetActiveIndex(&components, iIndex);
    }
};

} // namespace Tolvan
