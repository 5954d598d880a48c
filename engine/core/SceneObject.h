#pragma once
// Scene objects, their components and transforms: the engine's object model.
// The engine owns every object and component; pointers returned here are transient (valid until
// the end of the current call); keep a Ref<T> instead. Main thread only.
//
// Lifecycle of a component, in the order the engine calls it:
//   Awake       once, when the component exists on an object that is active in hierarchy (at
//               once when added to one, otherwise at the object's first activation)
//   OnEnable    whenever it becomes enabled while its object is active in hierarchy
//   Start       once, before its first Update; a component created during a frame starts in the
//               next frame
//   Update, LateUpdate  every frame while enabled and active, in creation order
//   OnDisable   whenever it stops being enabled and active (also before its destruction)
//   OnDestroy   once, at the end of the frame in which it (or its object) was destroyed, if it
//               was ever awake
// Triggers (OnTriggerEnter2D) and application messages reach components of active objects.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider2D; // engine/physics
class SceneObject;
class Transform;
class World;

// Something attached to a scene object. Lives exactly as long as its object, or until destroyed.
class Component : public Object {
public:
    // The object this component is attached to. Transient.
    SceneObject* sceneObject() const { return m_object; }
    // A weak reference to the object this component is attached to.
    Ref<SceneObject> sceneObjectRef() const;
    // The object's transform. Transient.
    Transform* transform() const;
    // The object's name.
    const std::string& name() const;
    // Whether this component is switched on (always true for components without a switch).
    bool isEnabledSelf() const { return m_enabled; }
    // Enabled, awake, and its object is active in hierarchy.
    bool isActiveAndEnabled() const;

    // Component lookups on the same object (transient results).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    // Switches the component on or off and runs OnEnable/OnDisable as needed (see Behaviour).
    void SetEnabledInternal(bool enabled);

    // The creation step: once, on the first activation of its object (see the top of this file).
    virtual void Awake() {}
    // Became enabled and active.
    virtual void OnEnable() {}
    // Once, before the first Update.
    virtual void Start() {}
    // Every frame, after the physics step.
    virtual void Update() {}
    // Every frame, after the routines.
    virtual void LateUpdate() {}
    // Stopped being enabled and active; its routines have been stopped.
    virtual void OnDisable() {}
    // The destruction step, at the end of the frame of its Destroy; its memory goes right after.
    virtual void OnDestroy() {}
    // A trigger of this object started touching `other` (transient) during the physics step.
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}
    // The window gained (true) or lost (false) the input focus.
    virtual void OnApplicationFocus(bool focused) {}
    // The application is about to quit.
    virtual void OnApplicationQuit() {}
    // The screen (and so the UI layout) changed size.
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_isTransform = false;
    bool m_dead = false; // being freed
    bool m_objectDestroying = false; // its object is being destroyed (a copy of the object's flag)
    // Whether the class may override Update / LateUpdate; the frame walks only those that do.
    bool m_hasUpdate = true;
    bool m_hasLateUpdate = true;
    // Not started, and out of the world's list of unstarted components until its next OnEnable
    // (it cannot start before).
    bool m_parked = false;
    int m_bornFrame = 0;
    uint64_t m_creation = 0; // creation number: the order of the frame's walks
};

// A component with an enabled switch that can run routines.
class Behaviour : public Component {
public:
    // Whether the behaviour is switched on. Switching runs OnEnable/OnDisable when active;
    // switching off stops its routines.
    bool enabled() const { return isEnabledSelf(); }
    void enabled(bool value) { SetEnabledInternal(value); }

    // Runs the routine's first step at once, then one step per frame (after Update) while this
    // behaviour is enabled and active. Answers none when the routine ended in its first step, or
    // when this behaviour is not active and enabled (nothing runs then).
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this behaviour; ended or unknown handles are ignored.
    void StopRoutine(RoutineHandle handle);
    // Stops every routine of this behaviour.
    void StopAllRoutines();
    // Whether the routine is still scheduled.
    bool IsRoutineRunning(RoutineHandle handle) const;
};

// Position, rotation and scale of a scene object, and its place in the hierarchy. Every object
// has exactly one; it cannot be destroyed on its own.
class Transform final : public Component {
public:
    // Made by the engine with its object; do not create one yourself.
    Transform() = default;

    // Relative to the parent (the world for roots). World units, degrees for Euler angles.
    Vector3 localPosition() const { return m_localPosition; }
    void localPosition(Vector3 value) { m_localPosition = value; }
    Quaternion localRotation() const { return m_localRotation; }
    void localRotation(Quaternion value) { m_localRotation = value; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void localEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::Euler(degrees); }
    Vector3 localScale() const { return m_localScale; }
    void localScale(Vector3 value) { m_localScale = value; }

    // In world space. Roots answer from their local state inline; children go up the hierarchy.
    Vector3 position() const { return m_parent ? ParentedPosition() : m_localPosition; }
    void position(Vector3 value) {
        if (m_parent)
            SetParentedPosition(value);
        else
            m_localPosition = value;
    }
    Quaternion rotation() const { return m_parent ? ParentedRotation() : m_localRotation; }
    void rotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 degrees) { rotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const { return m_parent ? ParentedLossyScale() : m_localScale; }
    // The local up axis (+y) in world space; setting it turns the object the shortest way.
    Vector3 up() const { return rotation() * Vector3::up(); }
    void up(Vector3 direction);
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Moves by a world-space offset.
    void Translate(Vector3 offset) { position(position() + offset); }
    // A point in local space converted to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // The parent transform, or nullptr for a root. Transient.
    Transform* parent() const { return m_parent; }
    // Moves this object under `parent` (nullptr: to the root of its scene), last among its
    // siblings. With worldPositionStays the world position, rotation and scale are kept.
    // Refused (no change) when `parent` is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void parent(Transform* value) { SetParent(value, true); }
    Transform* root() const;

    int childCount() const { return static_cast<int>(m_children.size()); }
    // The child at `index`, or nullptr when out of range. Transient.
    Transform* GetChild(int index) const;
    // Position among the siblings (among the roots of the world for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Moves every child to the root, keeping its world placement.
    void DetachChildren();
    // The descendant named by a path of names separated by '/' ("Panel/Button"), searching
    // active and inactive children; nullptr when there is none. Transient.
    Transform* Find(std::string_view path) const;
    // Whether this is `other` or one of its descendants.
    bool IsChildOf(const Transform* other) const;

    // A hint for a loop over many scattered transforms: starts fetching the local placement and
    // the parent link (the cache lines from the first to the last of them) into the cache.
    void PrefetchPlacement() const {
        __builtin_prefetch(&m_localPosition);
        __builtin_prefetch(&m_parent);
    }

private:
    friend class World;
    friend class SceneObject;
    // The world-space getters and setter for a transform with a parent.
    Vector3 ParentedPosition() const;
    void SetParentedPosition(Vector3 value);
    Quaternion ParentedRotation() const;
    Vector3 ParentedLossyScale() const;

    // The placement first and the parent link right after it: PrefetchPlacement fetches the
    // lines from m_localPosition to m_parent.
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

// A node of a scene: a name, a physics layer, an active switch, a transform and components.
class SceneObject final : public Object {
public:
    // Creates an active object at the root of the active scene (or under `parent`). Transient.
    static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);

    const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    // Physics layer index, 0..31 (names: LayerMask in engine/physics).
    int layer() const { return m_layer; }
    void layer(int value);
    // How many times any object's layer has changed: a copy of layers is current while this stays
    // the same (the physics step reads no object for its layer then).
    static uint64_t layerChanges();
    // The object's own switch, and whether it and all its ancestors are switched on.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Switches the object; components below run Awake/OnEnable/OnDisable as the hierarchy's
    // active state changes.
    void SetActive(bool active);

    // Transient.
    Transform* transform() const { return m_transform; }
    Ref<SceneObject> ref() const { return Ref<SceneObject>(const_cast<SceneObject*>(this)); }
    // The handle of the scene that holds this object (see SceneManager).
    int sceneHandle() const { return m_scene; }

    // Creates a component of type T on this object (T(args...)) and runs its creation step
    // when the object is active in hierarchy. Returns it; transient: do not keep.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // The first component of type T (or derived), or nullptr. Transient.
    template <class T>
    T* GetComponent() const;
    // Every component of type T, in the order they were added. Transient.
    template <class T>
    std::vector<T*> GetComponents() const;
    // The first T on this object or its descendants (depth first); only active objects unless
    // includeInactive. Transient.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Every component, in the order they were added (the transform first). Transient.
    const std::vector<Component*>& components() const { return m_components; }

    // Delivers a trigger contact to every live component of this object while it is active.
    void SendTriggerEnter2D(Collider2D* other);
    // Delivers the layout message to the components of this object while it is active.
    void SendRectTransformDimensionsChange();

private:
    friend class World;
    SceneObject() = default;
    // Takes ownership; `update` and `lateUpdate` say whether its class overrides those steps.
    Component* AttachComponent(std::unique_ptr<Component> component, bool update, bool lateUpdate);

    // True only when T visibly keeps Component's empty step. An override the check cannot see
    // (protected or private in T or a base, an overload) makes the substitution fail, so it
    // counts as an override: the answer errs only towards calling the step.
    template <class T>
    static constexpr auto KeepsBaseUpdate(int) -> decltype(&T::Update, bool()) {
        return std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }
    template <class T>
    static constexpr bool KeepsBaseUpdate(...) { return false; }
    template <class T>
    static constexpr auto KeepsBaseLateUpdate(int) -> decltype(&T::LateUpdate, bool()) {
        return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }
    template <class T>
    static constexpr bool KeepsBaseLateUpdate(...) { return false; }

    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    int m_scene = 0;
    bool m_retiredRoot = false; // torn down while a root; still in the world's root list
    Transform* m_transform = nullptr;
    std::vector<Component*> m_components;
};

// Marks an object (with its descendants) or a component for destruction at the end of the
// frame. Refs to it answer nullptr afterwards. Destroying a transform alone is ignored.
void Destroy(SceneObject* object);
void Destroy(Component* component);
template <class T>
void Destroy(const Ref<T>& ref) { Destroy(ref.Get()); }
// Whether anything is marked for destruction and not yet torn down: while not, no object or
// component is being destroyed, and a system that steps many components need not ask each.
bool DestroyPending();

// The first live, active-in-hierarchy component of type T in the loaded scenes (creation
// order), or nullptr. Transient.
template <class T>
T* FindObjectOfType();

// ---- implementation ----

namespace detail {
// Every live component in creation order (for lookups across the scenes).
const std::vector<Component*>& AllComponents();
template <class T>
void CollectInChildren(const SceneObject* object, bool includeInactive, std::vector<T*>& out, bool firstOnly);
} // namespace detail

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), !KeepsBaseUpdate<T>(0),
                                           !KeepsBaseLateUpdate<T>(0)));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (Component* component : m_components)
        if (T* typed = dynamic_cast<T*>(component))
            return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (Component* component : m_components)
        if (T* typed = dynamic_cast<T*>(component))
            result.push_back(typed);
    return result;
}

template <class T>
void detail::CollectInChildren(const SceneObject* object, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !object->activeInHierarchy())
        return;
    for (Component* component : object->components()) {
        if (T* typed = dynamic_cast<T*>(component)) {
            out.push_back(typed);
            if (firstOnly)
                return;
        }
    }
    const Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        CollectInChildren(transform->GetChild(i)->sceneObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    detail::CollectInChildren(this, includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    detail::CollectInChildren(this, includeInactive, found, false);
    return found;
}

inline Transform* Component::transform() const { return m_object->transform(); }

template <class T>
T* Component::GetComponent() const { return m_object->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return m_object->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* FindObjectOfType() {
    for (Component* component : detail::AllComponents())
        if (!component->isDestroying() && !component->sceneObject()->isDestroying() &&
            component->sceneObject()->activeInHierarchy())
            if (T* typed = dynamic_cast<T*>(component))
                return typed;
    return nullptr;
}

} // namespace Engine
