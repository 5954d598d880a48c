/*
 * Ties a collider's life to the physics world: enabling registers it, disabling unregisters it,
 * and a changed setting refreshes the world's copy. WorldShape builds the current shape on demand
 * from the settings and the object's transform.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

namespace Engine {

ShapeDef Collider2D::WorldShape() const {
    ShapeDef def;
    PlaceShape(m_settings, Owner(), *transform(), AddsOnlyPosition(transform()->parent()), sceneObject()->layer(),
               def);
    return def;
}

bool Collider2D::AddsOnlyPosition(const Transform* parent) {
    // The comparisons are exact, so a parent turned or scaled even slightly fails the test, as
    // does a missing parent.
    return parent != nullptr && parent->parent() == nullptr && parent->localRotation() == Quaternion::identity() &&
           parent->localScale() == Vector3::one();
}

// The slot fills the upper 32 bits and the generation the lower: slot 3, generation 2 gives
// 0x300000002.
uint64_t Collider2D::Owner() const { return (uint64_t{handle().slot} << 32) | handle().generation; }

void Collider2D::SettingsChanged() { Physics2D::Refresh(this); }

void Collider2D::OnEnable() { Physics2D::Register(this); }

void Collider2D::OnDisable() { Physics2D::Unregister(this); }

} // namespace Engine
