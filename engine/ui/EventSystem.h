#pragma once
// Turns the mouse and the touches of each frame into UI events: enter and leave as the pointer
// crosses objects, down, up and click for a press, and drag start, drag and drag end once a
// pressed pointer moves past a threshold. Each event goes to the topmost graphic under the
// pointer (the last one drawn) and from there up the hierarchy to the first object with a
// component that handles it. A drag that begins hands the press over: the pressed object gets
// its up at once and no click. It runs in the input phase of every frame, after the backend
// has polled, while it is enabled; the most recently enabled event system is current. Main
// thread only.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace Engine::UI {

class Graphic;

// The topmost graphic under a screen point, and the camera it was hit through.
struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
    Ref<Camera> camera; // none for an overlay canvas
};

class EventSystem final : public Behaviour {
public:
    // Made by AddComponent; one per scene is enough.
    EventSystem() = default;

    // The event system that processes input, or nullptr. Transient.
    static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins (default 10).
    int pixelDragThreshold() const { return m_dragThreshold; }
    void pixelDragThreshold(int value) { m_dragThreshold = value < 0 ? 0 : value; }

    // The selected object (an input field being edited), or nullptr. Transient.
    SceneObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Selects `object` (nullptr: none): the old selection gets its deselect, the new one its select.
    void SetSelectedGameObject(SceneObject* object);

    // Reads this frame's mouse and touches and sends their events. The frame loop calls it.
    void Process();
    // Whether the pointer is over a graphic of some canvas.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MousePointerId) const;
    // The pointers being tracked (the mouse once it has been used, and every finger down).
    // Transient.
    const std::map<int, PointerEventData>& pointers() const { return m_pointers; }

    // The topmost raycast-target graphic under `screenPoint` over every canvas, after updating
    // them; false for none.
    static bool Raycast(Vector2 screenPoint, RaycastResult& result);

    // The first object from `start` up its ancestors that has an active, enabled component
    // implementing H, or nullptr. Transient.
    template <class H> static SceneObject* GetEventHandler(SceneObject* start);
    // Calls `call(H&)` on every active, enabled component of `object` that implements H. Answers
    // whether there was one.
    template <class H, class Fn> static bool Execute(SceneObject* object, Fn&& call);
    // Execute on GetEventHandler<H>(start); answers the object that handled it, or nullptr.
    template <class H, class Fn> static SceneObject* ExecuteHierarchy(SceneObject* start, Fn&& call);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPointers();
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool lifted);
    // Ends the press and the hover of a finger that has gone; with `mayClick`, a lift over the
    // pressed object clicks it.
    void Lift(PointerEventData& data, bool mayClick);
    void Press(PointerEventData& data, SceneObject* target);
    void Release(PointerEventData& data, SceneObject* target);
    void Drag(PointerEventData& data);
    static void HoverTo(PointerEventData& data, SceneObject* target);
    // Raycast over canvases already updated in this pass.
    static bool RaycastUpdated(Vector2 screenPoint, RaycastResult& result);

    int m_dragThreshold = 10;
    Ref<SceneObject> m_selected;
    std::map<int, PointerEventData> m_pointers;
    // Per finger id, ends still to come from touches whose press was already ended early.
    std::map<int, int> m_endsToSkip;
    bool m_mouseActive = false;
    Vector2 m_lastMouse;
    HookId m_hook = 0;
    bool m_processing = false;
    bool m_forgetPointers = false;
};

// ---- implementation ----

namespace detail {
// Whether the event system may call this component now.
inline bool Receives(const Component* component) {
    return component->isActiveAndEnabled() && !component->isDestroying();
}
} // namespace detail

template <class H> SceneObject* EventSystem::GetEventHandler(SceneObject* start) {
    for (Transform* node = start != nullptr ? start->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        for (Component* component : node->sceneObject()->components())
            if (UI::detail::As<H>(component) != nullptr && detail::Receives(component))
                return node->sceneObject();
    }
    return nullptr;
}

template <class H, class Fn> bool EventSystem::Execute(SceneObject* object, Fn&& call) {
    if (object == nullptr)
        return false;
    // A handler may add or remove components: walk a copy held by Refs.
    std::vector<Ref<Component>> targets;
    for (Component* component : object->components())
        if (UI::detail::As<H>(component) != nullptr && detail::Receives(component))
            targets.emplace_back(component);
    for (const Ref<Component>& ref : targets)
        if (Component* component = ref.Get(); component != nullptr && detail::Receives(component))
            call(*UI::detail::As<H>(component));
    return !targets.empty();
}

template <class H, class Fn> SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, Fn&& call) {
    SceneObject* handler = GetEventHandler<H>(start);
    if (handler != nullptr)
        Execute<H>(handler, call);
    return handler;
}

} // namespace Engine::UI
