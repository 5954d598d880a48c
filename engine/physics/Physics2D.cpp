#include "engine/physics/Physics2D.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

namespace {

struct PhysicsState {
    PhysicsWorld world;
    std::vector<Ref<Collider2D>> colliders; // enabled colliders on active objects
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

} // namespace

PhysicsWorld& Physics2D::world() { return PhysicsState::Get().world; }

int Physics2D::colliderCount() { return static_cast<int>(PhysicsState::Get().colliders.size()); }

void Physics2D::Simulate() {
    PhysicsState& state = PhysicsState::Get();
    if (state.delivering)
        return;
    for (const Ref<Collider2D>& ref : state.colliders) {
        if (const Collider2D* collider = ref.Get())
            if (ShapeDef* def = state.world.EditShape(collider->m_shape))
                collider->PlaceShape(*def);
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
    state.colliders.emplace_back(collider);
    if (state.hook == 0)
        state.hook = Runtime::AddHook(FramePhase::Physics, [] { Physics2D::Simulate(); });
}

void Physics2D::Unregister(Collider2D* collider) {
    PhysicsState& state = PhysicsState::Get();
    const int index = collider->m_registryIndex;
    if (index < 0)
        return;
    state.world.DestroyShape(collider->m_shape);
    collider->m_shape = {};
    collider->m_registryIndex = -1;
    const Ref<Collider2D> last = state.colliders.back();
    state.colliders.pop_back();
    if (static_cast<size_t>(index) < state.colliders.size()) {
        state.colliders[static_cast<size_t>(index)] = last;
        if (Collider2D* moved = last.Get())
            moved->m_registryIndex = index;
    }
    if (state.colliders.empty() && state.hook != 0) {
        Runtime::RemoveHook(state.hook);
        state.hook = 0;
    }
}

} // namespace Engine
