/*
 * Implements components, behaviours, transforms and objects largely as a thin layer over World,
 * which carries out changes to hierarchy, activation, routines and destruction. What is computed
 * here is the transform arithmetic, the searches through the tree and the delivery of two messages
 * to an object's components. A transform stores local values, and the functions here derive world
 * values through m_parent, so moving a parent needs no update of its children.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <cmath>

namespace Engine {

// ---- Component ----

Ref<SceneObject> Component::sceneObjectRef() const { return Ref<SceneObject>(m_object); }
const std::string& Component::name() const { return m_object->name(); }
bool Component::isActiveAndEnabled() const { return m_enabled && m_awoken && m_object->activeInHierarchy(); }
void Component::SetEnabledInternal(bool enabled) { World::Get().SetEnabled(this, enabled); }

// ---- Behaviour ----

RoutineHandle Behaviour::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle)
        World::Get().StopRoutine(handle);
}
void Behaviour::StopAllRoutines() { World::Get().StopRoutinesOf(this); }
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return handle && World::Get().IsRoutineRunning(handle); }

// ---- Transform ----

namespace {
// Divides per axis, giving 0 where the scale is 0 instead of infinity or NaN: (4, 5, 6) by (2, 0,
// 1) gives (2, 0, 6).
Vector3 Unscale(Vector3 a, Vector3 b) {
    auto safe = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

// Scales, rotates, then shifts into the parent's space and repeats upwards. With position (1, 0,
// 0), scale 2 and no rotation or parent, (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 inParent = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down, with the steps reversed: (7, 0, 0) less (1, 0, 0),
// over 2, is (3, 0, 0) again. An axis scaled to 0 cannot be recovered and comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return Unscale(m_localRotation.inverse() * (inParent - m_localPosition), m_localScale);
}

Vector3 Transform::ParentedPosition() const { return m_parent->TransformPoint(m_localPosition); }
void Transform::SetParentedPosition(Vector3 value) { m_localPosition = m_parent->InverseTransformPoint(value); }
Quaternion Transform::ParentedRotation() const { return m_parent->rotation() * m_localRotation; }
void Transform::rotation(Quaternion value) {
    m_localRotation = m_parent ? m_parent->rotation().inverse() * value : value;
}
Vector3 Transform::ParentedLossyScale() const { return Vector3::Scale(m_parent->lossyScale(), m_localScale); }

void Transform::up(Vector3 direction) {
    const Vector3 to = direction.normalized();
    if (to == Vector3::zero())
        return; // no direction to point along
    // Rounding can carry the dot product just past 1, where acos gives NaN.
    const float dot = std::clamp(Vector3::Dot(Vector3::up(), to), -1.0f, 1.0f);
    // Near 0 or 180 degrees the cross product is almost zero and gives no usable axis, so both
    // ends are handled apart. In between, (1, 0, 0) has dot 0 and becomes a turn of 90 degrees
    // about (0, 0, -1).
    if (dot > 0.999999f) {
        rotation(Quaternion::identity());
    } else if (dot < -0.999999f) {
        rotation(Quaternion::AngleAxis(180.0f, Vector3::forward())); // a half turn in the plane
    } else {
        rotation(Quaternion::AngleAxis(std::acos(dot) * Mathf::Rad2Deg, Vector3::Cross(Vector3::up(), to)));
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::Get().SetParent(this, parent, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const { return World::Get().SiblingIndex(this); }
void Transform::SetSiblingIndex(int index) { World::Get().SetSiblingIndex(this, index); }
void Transform::SetAsLastSibling() { World::Get().SetSiblingIndex(this, 1 << 30); }

void Transform::DetachChildren() {
    while (!m_children.empty())
        m_children.back()->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty())
        return nullptr;
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name is taken without going back: if two children are called
        // "a" and just the second has a "b", "a/b" finds nothing.
        for (const Transform* child : current->m_children)
            if (child->sceneObject()->name() == part) {
                next = child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself; a null argument
    // answers false.
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == other)
            return true;
    return false;
}

// ---- SceneObject ----

namespace {
uint64_t s_layerChanges = 0;
} // namespace

void SceneObject::layer(int value) {
    if (value == m_layer)
        return;
    m_layer = value;
    ++s_layerChanges;
}

uint64_t SceneObject::layerChanges() { return s_layerChanges; }

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) { World::Get().SetActive(this, active); }

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, bool update, bool lateUpdate) {
    component->m_hasUpdate = update;
    component->m_hasLateUpdate = lateUpdate;
    return World::Get().Attach(this, std::move(component));
}

void SceneObject::SendTriggerEnter2D(Collider2D* other) {
    const Ref<SceneObject> self(this);
    // A handler may destroy the object, so self is tested before m_components is touched again.
    // The size is read on each pass, so components a handler appends are reached too.
    for (size_t i = 0; self && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!m_activeInHierarchy || isDestroying())
            return;
        // Being awake is enough here, so disabled components get the call as well; the layout
        // message below asks for m_enableCalled instead.
        if (c->m_awoken && !c->isDestroying() && !c->m_isTransform)
            World::Get().Invoke(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
    }
}

void SceneObject::SendRectTransformDimensionsChange() {
    const Ref<SceneObject> self(this);
    for (size_t i = 0; self && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!m_activeInHierarchy || isDestroying())
            return;
        if (c->m_enableCalled && !c->isDestroying())
            World::Get().Invoke(c, "OnRectTransformDimensionsChange", [&] { c->OnRectTransformDimensionsChange(); });
    }
}

// ---- destruction ----

void Destroy(SceneObject* object) { World::Get().MarkDestroy(object); }
void Destroy(Component* component) { World::Get().MarkDestroy(component); }
bool DestroyPending() { return World::Get().destroyPending(); }

} // namespace Engine
