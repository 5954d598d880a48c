#include "engine/physics/Physics2D.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

// A registered collider, a copy of what it says about its shape and of its object's layer, and
// the objects its placement is read from, so that the sync reads the transform alone while no
// layer changes. The
// pointers are safe to keep: a collider leaves the list in OnDisable, which the engine runs
// before it or its object is torn down, and an object's transform lives as long as the object.
struct ColliderEntry {
    Collider2D* collider;
    const SceneObject* object;
    const Transform* transform;
    ShapeId shape;
    uint64_t owner;
    int layer;
    Collider2D::Settings settings;
};

struct PhysicsState {
    PhysicsWorld world;
    // Enabled colliders on active objects, in the order of the world's shapes: both add at the
    // end and move the last into a hole, so the sync walks the world's dense shapes in order.
    std::vector<ColliderEntry> colliders;
    uint64_t layerChanges = 0; // SceneObject::layerChanges() when the layers were last copied
    HookId hook = 0;
    bool delivering = false;

    static PhysicsState& Get() {
        static PhysicsState s_state;
        return s_state;
    }
};

// A shape's owner is its collider's registry handle (Collider2D::WorldShape), so a contact can
// be resolved safely after handlers have run: a collider freed in the meantime answers nullptr.
Collider2D* ColliderOf(uint64_t owner) {
    Object* object = detail::Registry::Resolve(static_cast<uint32_t>(owner >> 32), static_cast<uint32_t>(owner));
    return dynamic_cast<Collider2D*>(object);
}

// Gives `self`'s object the contact with `other`, unless either is gone or self's side is being
// destroyed (core skips inactive objects itself).
void Deliver(uint64_t selfOwner, uint64_t otherOwner) {
    Collider2D* self = ColliderOf(selfOwner);
    Collider2D* other = ColliderOf(otherOwner);
    if (self == nullptr || other == nullptr || self->isDestroying() || self->sceneObject()->isDestroying())
        return;
    self->sceneObject()->SendTriggerEnter2D(other);
}

struct DeliveringScope {
    explicit DeliveringScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~DeliveringScope() { m_flag = false; }
    DeliveringScope(const DeliveringScope&) = delete;
    DeliveringScope& operator=(const DeliveringScope&) = delete;
    bool& m_flag;
};

// The placement of Collider2D::PlaceShape, beside the step's sync, its hot caller, which has it
// inline.
[[gnu::always_inline]] inline void PlaceShapeInline(const Collider2D::Settings& settings, uint64_t owner,
                                                    const Transform& t, bool flat, int layer, ShapeDef& def) {
    const Transform* parent = t.parent();
    const Vector3 scale = flat ? t.localScale() : t.lossyScale();
    def.type = settings.type;
    if (flat) {
        const Vector3 local = settings.offset == Vector2::zero()
                                  ? t.localPosition()
                                  : t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), Vector3(settings.offset));
        def.position = (parent->localPosition() + local).xy();
    } else {
        def.position =
            (settings.offset == Vector2::zero() ? t.position() : t.TransformPoint(Vector3(settings.offset))).xy();
    }
    if (settings.type == ShapeType::Circle) {
        def.radius = settings.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else {
        def.size = {settings.size.x * std::fabs(scale.x), settings.size.y * std::fabs(scale.y)};
        const Quaternion rotation = flat ? t.localRotation() : t.rotation();
        def.angle = rotation == Quaternion::identity() ? 0.0f : rotation.eulerAngles().z;
    }
    def.layer = layer;
    def.owner = owner;
    def.isTrigger = settings.isTrigger;
    def.isArea = settings.isArea;
}

} // namespace

void Collider2D::PlaceShape(const Settings& settings, uint64_t owner, const Transform& t, bool flat, int layer,
                            ShapeDef& def) {
    PlaceShapeInline(settings, owner, t, flat, layer, def);
}

PhysicsWorld& Physics2D::world() { return PhysicsState::Get().world; }

int Physics2D::colliderCount() { return static_cast<int>(PhysicsState::Get().colliders.size()); }

void Physics2D::Reserve(int colliders) {
    if (colliders <= 0)
        return;
    PhysicsState& state = PhysicsState::Get();
    state.colliders.reserve(static_cast<size_t>(colliders));
    state.world.Reserve(static_cast<size_t>(colliders));
}

void Physics2D::Simulate() {
    PhysicsState& state = PhysicsState::Get();
    if (state.delivering)
        return;
    // Some places ahead, the objects a placement reads are fetched while this one is written:
    // with many colliders they are scattered far beyond the cache.
    constexpr size_t kAhead = 16;
    std::vector<ColliderEntry>& colliders = state.colliders;
    if (state.layerChanges != SceneObject::layerChanges()) {
        state.layerChanges = SceneObject::layerChanges();
        for (ColliderEntry& entry : colliders)
            entry.layer = entry.object->layer();
    }
    // No code runs during the sync, so a parent is the same for every collider under it: the
    // last one's answer serves the next collider with that parent (the bullets share one).
    const Transform* lastParent = nullptr;
    bool lastParentFlat = Collider2D::AddsOnlyPosition(nullptr);
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (i + kAhead < colliders.size()) {
            colliders[i + kAhead].transform->PrefetchPlacement();
        }
        const ColliderEntry& entry = colliders[i];
        ShapeDef* def = state.world.EditShapeAt(static_cast<int>(i), entry.shape);
        if (def == nullptr) // the world holds shapes of its own: find the collider's by id
            def = state.world.EditShape(entry.shape);
        if (def == nullptr)
            continue;
        const Transform* parent = entry.transform->parent();
        if (parent != lastParent) {
            lastParent = parent;
            lastParentFlat = Collider2D::AddsOnlyPosition(parent);
        }
        PlaceShapeInline(entry.settings, entry.owner, *entry.transform, lastParentFlat, entry.layer, *def);
    }
    state.world.Step();

    const DeliveringScope scope(state.delivering);
    const std::vector<TriggerContact>& begins = state.world.beginContacts();
    // By index: the list is left alone by handlers, but stays safe to walk even if one steps the world.
    for (size_t i = 0; i < begins.size(); ++i) {
        const TriggerContact contact = begins[i];
        const Collider2D* a = ColliderOf(contact.ownerA);
        const Collider2D* b = ColliderOf(contact.ownerB);
        if (a == nullptr || b == nullptr || a->sceneObject() == b->sceneObject())
            continue; // an object's own colliders do not touch each other
        Deliver(contact.ownerA, contact.ownerB);
        Deliver(contact.ownerB, contact.ownerA);
    }
}

void Physics2D::Register(Collider2D* collider) {
    PhysicsState& state = PhysicsState::Get();
    if (collider->m_registryIndex >= 0)
        return;
    collider->m_shape = state.world.CreateShape(collider->WorldShape());
    collider->m_registryIndex = static_cast<int>(state.colliders.size());
    state.colliders.push_back({collider, collider->sceneObject(), collider->transform(), collider->m_shape,
                               collider->Owner(), collider->sceneObject()->layer(), collider->m_settings});
    if (state.hook == 0)
        state.hook = Runtime::AddHook(FramePhase::Physics, [] { Physics2D::Simulate(); });
}

void Physics2D::Refresh(const Collider2D* collider) {
    PhysicsState& state = PhysicsState::Get();
    if (collider->m_registryIndex >= 0)
        state.colliders[static_cast<size_t>(collider->m_registryIndex)].settings = collider->m_settings;
}

void Physics2D::Unregister(Collider2D* collider) {
    PhysicsState& state = PhysicsState::Get();
    const int index = collider->m_registryIndex;
    if (index < 0)
        return;
    state.world.DestroyShape(collider->m_shape);
    collider->m_shape = {};
    collider->m_registryIndex = -1;
    const ColliderEntry last = state.colliders.back();
    state.colliders.pop_back();
    if (static_cast<size_t>(index) < state.colliders.size()) {
        state.colliders[static_cast<size_t>(index)] = last;
        last.collider->m_registryIndex = index;
    }
    if (state.colliders.empty() && state.hook != 0) {
        Runtime::RemoveHook(state.hook);
        state.hook = 0;
    }
}

} // namespace Engine
