/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and into the local
 * position of the object's transform. Rectangles are computed on demand by climbing through the
 * parent rectangles, while positions are laid out by ApplyIn, reached through ApplyLayout for a
 * chain of ancestors or directly by a caller that already knows the parent's rectangle. ApplyIn
 * records what it wrote, so AbsorbTransformChange can later tell a move made on the transform
 * itself from the layout's own. That check has to come before the anchored position is read or
 * replaced.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/ComponentCast.h"

#include "engine/ui/Canvas.h"

#include <utility>

namespace Engine::UI {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    if (parent == nullptr)
        return nullptr;
    // Layout asks for the parent's rectangle many times per frame; the lookup is kept while the
    // parent stays the same (handles are generational, so a new parent never matches an old key).
    if (m_parentKey.Get() == parent)
        if (RectTransform* cached = m_parentRect.Get())
            return cached;
    // A parent without a RectTransform gives nullptr, which the cache never answers, so the search
    // is repeated on each call in that case.
    RectTransform* found = detail::Find<RectTransform>(parent->sceneObject());
    m_parentRect = Ref<RectTransform>(found);
    m_parentKey = Ref<Transform>(parent);
    return found;
}

// Compares the transform with the position the layout last wrote; a difference means someone else
// moved it. Before the first ApplyIn there is nothing to compare with, so the transform's own
// position is ignored. It is const because the plain getter needs it too, hence the mutable
// fields.
void RectTransform::AbsorbTransformChange() const {
    if (!m_hasWritten)
        return;
    const Vector2 local = transform()->localPosition().xy();
    if (local == m_written)
        return;
    if (transform()->parent() == m_writtenParent.Get()) {
        // Same parent: only the movement is added. Written at (10, 0) and found at (25, 0), the
        // anchored position gains (15, 0).
        m_anchoredPosition += local - m_written;
    } else {
        // Moved to another parent keeping its world place: the anchored position is measured
        // from the new parent's anchor point. (A move that keeps the local position keeps the
        // anchored position instead, and the next layout places it in the new parent.)
        Vector2 reference;
        if (const RectTransform* parent = parentRect()) {
            const Rect parentRect = parent->rect();
            reference = parentRect.position() +
                        Mul(parentRect.size(), m_anchorMin + Mul(m_anchorMax - m_anchorMin, m_pivot));
        }
        m_anchoredPosition = local - reference;
    }
    // Recording the new position and parent keeps the same move from being added again on the next
    // call.
    m_written = local;
    m_writtenParent = Ref<Transform>(transform()->parent());
}

Vector2 RectTransform::anchoredPosition() const {
    AbsorbTransformChange();
    return m_anchoredPosition;
}

void RectTransform::anchoredPosition(Vector2 value) {
    // A pending transform move is consumed before the value is replaced; otherwise the next layout
    // would add that move on top of the new value.
    AbsorbTransformChange();
    m_anchoredPosition = value;
}

void RectTransform::anchoredPosition3D(Vector3 value) {
    anchoredPosition(value.xy());
    // ApplyOwn keeps the old z, so z is written afterwards, together with the x and y just laid
    // out. The ancestors are not laid out here.
    ApplyOwn();
    Transform* own = transform();
    own->localPosition(Vector3{own->localPosition().x, own->localPosition().y, value.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(m_sizeDelta, m_pivot);
}

// Moves the lower-left corner by changing size and position together. With pivot 0.5, size 100 and
// anchored position 0, the offset is -50; setting -30 gives a size of 80 and a position of 10, so
// the upper corner stays at 10 + 40 = 50.
void RectTransform::offsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    m_sizeDelta -= offset;
    anchoredPosition(anchoredPosition() + Mul(offset, Vector2::one() - m_pivot));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(m_sizeDelta, Vector2::one() - m_pivot);
}

void RectTransform::offsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    m_sizeDelta += offset;
    // The pivot's share of the growth moves the position, which leaves the lower-left corner where
    // it was.
    anchoredPosition(anchoredPosition() + Mul(offset, m_pivot));
}

// With a parent 200 wide, anchors 0 to 1, a size delta of -20 and pivot 0.5, the width is 180 and
// x is -90. A root has no span to add, so its size is the size delta alone.
Rect RectTransform::RectIn(const Rect* parent) const {
    const Vector2 parentSize = parent != nullptr ? parent->size() : Vector2::zero();
    const Vector2 size = Mul(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// Recurses to the topmost rectangle on each call and reads no transform, so the result is current
// even before a layout.
Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr)
        return RectIn(nullptr);
    const Rect parentRect = parent->rect();
    return RectIn(&parentRect);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent != nullptr ? parent->rect().size() : Vector2::zero();
    // Solves the size formula of RectIn for the size delta: a size of 150 in a parent 200 wide
    // with anchors 0 to 1 stores -50.
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin()}, Vector3{r.xMin(), r.yMax()}, Vector3{r.xMax(), r.yMax()},
            Vector3{r.xMax(), r.yMin()}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    ApplyLayout();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform* own = transform();
    for (Vector3& corner : corners)
        corner = own->TransformPoint(corner);
    return corners;
}

void RectTransform::ApplyOwn() {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) {
        ApplyIn(nullptr);
        return;
    }
    const Rect parentRect = parent->rect();
    ApplyIn(&parentRect);
}

// The absorb step comes first, or a move made on the transform would be overwritten here and lost.
// In a 200 x 100 parent with a centred pivot, both anchors at (1, 1) and an anchored position of
// (-10, -10), the local position is (-100, -50) + (200, 100) + (-10, -10) = (90, 40).
Rect RectTransform::ApplyIn(const Rect* parent) {
    AbsorbTransformChange();
    Vector2 local = m_anchoredPosition;
    if (parent != nullptr) {
        const Vector2 reference = m_anchorMin + Mul(m_anchorMax - m_anchorMin, m_pivot);
        local += parent->position() + Mul(parent->size(), reference);
    }
    Transform* own = transform();
    const Vector3 current = own->localPosition();
    // Layout owns x and y only; z stays as set on the transform.
    own->localPosition(Vector3{local.x, local.y, current.z});
    m_written = local;
    m_hasWritten = true;
    m_writtenParent = Ref<Transform>(own->parent());
    return RectIn(parent);
}

void RectTransform::ApplyFromTop() {
    // Parents first, so a child's anchor point is placed from its parent's final rectangle.
    if (RectTransform* parent = parentRect()) {
        parent->ApplyFromTop();
    } else if (Canvas* canvas = detail::Find<Canvas>(sceneObject())) {
        // A screen-space canvas at the top follows the screen before anything is placed in it.
        canvas->EnsureRootRect();
    }
    ApplyOwn();
}

void RectTransform::ApplyLayout() {
    ApplyFromTop();
}

SceneObject* CreateUIObject(std::string name, Transform* parent) {
    SceneObject* object = SceneObject::Create(std::move(name), parent);
    object->AddComponent<RectTransform>();
    return object;
}

} // namespace Engine::UI
