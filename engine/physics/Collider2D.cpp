#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShapeDef Collider2D::WorldShape() const {
    ShapeDef def;
    PlaceShape(m_settings, Owner(), *transform(), sceneObject()->layer(), def);
    return def;
}

void Collider2D::PlaceShape(const Settings& settings, uint64_t owner, const Transform& t, int layer, ShapeDef& def) {
    const Vector3 scale = t.lossyScale();
    def.type = settings.type;
    def.position = (settings.offset == Vector2::zero() ? t.position() : t.TransformPoint(Vector3(settings.offset))).xy();
    if (settings.type == ShapeType::Circle) {
        def.radius = settings.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else {
        def.size = {settings.size.x * std::fabs(scale.x), settings.size.y * std::fabs(scale.y)};
        const Quaternion rotation = t.rotation();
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
