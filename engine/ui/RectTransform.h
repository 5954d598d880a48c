#pragma once
// A UI rectangle laid out inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own), an anchored position (pivot offset from the anchor
// reference point) and a size delta (size beyond the anchors' span). It drives the position of
// its object's transform, so a child's world placement follows its parent's layout and the
// canvas scale. A change made straight to the transform's local position is taken into the
// anchored position at the next layout. Units are the parent's local units (canvas units on a
// canvas). Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

#include <array>
#include <string>

namespace Engine::UI {

class RectTransform final : public Component {
public:
    // An axis of the rectangle.
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Made by AddComponent (or CreateUIObject); 100 x 100 at its parent's centre.
    RectTransform() = default;

    // Fractions of the parent's rectangle, (0, 0) its bottom-left and (1, 1) its top-right.
    Vector2 anchorMin() const { return m_anchorMin; }
    void anchorMin(Vector2 value) { m_anchorMin = value; }
    Vector2 anchorMax() const { return m_anchorMax; }
    void anchorMax(Vector2 value) { m_anchorMax = value; }
    // The point of this rectangle that the anchored position places, (0, 0) bottom-left.
    Vector2 pivot() const { return m_pivot; }
    void pivot(Vector2 value) { m_pivot = value; }
    // The pivot's offset from the anchors' reference point, parent units.
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 value);
    // Sets the anchored position and the transform's local z at once, laid out at once.
    void anchoredPosition3D(Vector3 value);
    // The size minus the anchors' span of the parent's size.
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void sizeDelta(Vector2 value) { m_sizeDelta = value; }
    // The bottom-left corner's offset from the lower anchor, and the top-right corner's from the
    // upper anchor. Setting one keeps the other corner in place.
    Vector2 offsetMin() const;
    void offsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void offsetMax(Vector2 value);

    // The rectangle in its own local space, relative to the pivot (x, y is its bottom-left).
    Rect rect() const;
    // Sets the size along one axis to `size`, keeping the anchors (the size delta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The corners in world space: bottom-left, top-left, top-right, bottom-right. Lays out this
    // rectangle and its ancestors first.
    std::array<Vector3, 4> GetWorldCorners();
    // The corners in local space, same order.
    std::array<Vector3, 4> GetLocalCorners() const;

    // The RectTransform of the parent object, or nullptr. Transient.
    RectTransform* parentRect() const;
    // Writes the transform's local position from the anchors and the parent's rectangle, for this
    // rectangle and its ancestors (top first).
    void ApplyLayout();

    // This rectangle as rect() gives it, inside the given parent rectangle (nullptr: a root).
    Rect RectIn(const Rect* parent) const;
    // Writes this transform's local position for a parent rectangle the caller has just laid out
    // (the canvas's top-down pass); answers this rectangle.
    Rect ApplyIn(const Rect* parent);

private:
    void ApplyOwn();
    void ApplyFromTop();
    // Takes a position change someone made on the transform into the anchored position.
    void AbsorbTransformChange() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    mutable Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_written; // the local position last written to the transform
    mutable bool m_hasWritten = false;
    mutable Ref<Transform> m_writtenParent; // the parent at that write
    // The parent's RectTransform found last, and the parent it belongs to (checked on each use).
    mutable Ref<RectTransform> m_parentRect;
    mutable Ref<Transform> m_parentKey;
};

// Creates an active scene object with a RectTransform under `parent` (nullptr: a root). Transient.
SceneObject* CreateUIObject(std::string name, Transform* parent = nullptr);

} // namespace Engine::UI
