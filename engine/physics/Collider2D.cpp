#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShapeDef Collider2D::WorldShape() const {
    ShapeDef def;
    PlaceShape(m_settings, Owner(), *transform(), AddsOnlyPosition(transform()->parent()), sceneObject()->layer(),
               def);
    return def;
}

bool Collider2D::AddsOnlyPosition(const Transform* parent) {
    return parent != nullptr && parent->parent() == nullptr && parent->localRotation() == Quaternion::identity() &&
           parent->localScale() == Vector3::one();
}

namespace {

Vector3 ScaleBy(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

} // namespace

void Collider2D::PlaceShape(const Settings& settings, uint64_t owner, const Transform& t, bool flat, int layer,
                            ShapeDef& def) {
    const Transform* parent = t.parent();
    const Vector3 scale = flat ? t.localScale() : t.lossyScale();
    def.type = settings.type;
    if (flat) {
        const Vector3 local = settings.offset == Vector2::zero()
                                  ? t.localPosition()
                                  : t.localPosition() + t.localRotation() * ScaleBy(t.localScale(), Vector3(settings.offset));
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

uint64_t Collider2D::Owner() const { return (uint64_t{handle().slot} << 32) | handle().generation; }

void Collider2D::SettingsChanged() { Physics2D::Refresh(this); }

void Collider2D::OnEnable() { Physics2D::Register(this); }

void Collider2D::OnDisable() { Physics2D::Unregister(this); }

} // namespace Engine
