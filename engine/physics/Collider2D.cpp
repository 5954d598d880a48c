#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShapeDef Collider2D::WorldShape() const {
    ShapeDef def;
    PlaceShape(def);
    return def;
}

void Collider2D::PlaceShape(ShapeDef& def) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    def.type = m_type;
    def.position = (m_offset == Vector2::zero() ? t->position() : t->TransformPoint(Vector3(m_offset))).xy();
    if (m_type == ShapeType::Circle) {
        def.radius = m_radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    } else {
        def.size = {m_size.x * std::fabs(scale.x), m_size.y * std::fabs(scale.y)};
        const Quaternion rotation = t->rotation();
        def.angle = rotation == Quaternion::identity() ? 0.0f : rotation.eulerAngles().z;
    }
    def.layer = sceneObject()->layer();
    def.owner = (uint64_t{handle().slot} << 32) | handle().generation;
    def.isTrigger = m_isTrigger;
    def.isArea = m_isArea;
}

void Collider2D::OnEnable() { Physics2D::Register(this); }

void Collider2D::OnDisable() { Physics2D::Unregister(this); }

} // namespace Engine
