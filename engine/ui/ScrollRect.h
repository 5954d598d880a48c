#pragma once
// A scroll view: dragging moves its content rectangle inside its viewport along the enabled
// axes. Clamped movement (and Elastic, which this toolkit treats as clamped) keeps the content
// covering the viewport: content larger than the viewport cannot be pulled past its edges, and
// content smaller than it stays put at its pivot's side. The normalized position is 0..1 per
// axis (0 shows the left or bottom end). Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public LayoutController,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    // Unrestricted lets the content go anywhere; Elastic and Clamped keep it in bounds.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Made by AddComponent on the viewport's object (or above it).
    ScrollRect() = default;

    // The moving rectangle, normally a child of the viewport. Transient.
    RectTransform* content() const;
    void content(RectTransform* rect);
    // The visible area; its own rectangle when unset. Transient.
    RectTransform* viewport() const;
    void viewport(RectTransform* rect);
    // The axes a drag moves (default both).
    bool horizontal() const { return m_horizontal; }
    void horizontal(bool value) { m_horizontal = value; }
    bool vertical() const { return m_vertical; }
    void vertical(bool value) { m_vertical = value; }
    // Default Elastic (clamped here).
    MovementType movementType() const { return m_movementType; }
    void movementType(MovementType value) { m_movementType = value; }

    // The scroll position per axis, 0..1 while the content is within bounds.
    Vector2 normalizedPosition();
    void normalizedPosition(Vector2 value);
    // One axis of the normalized position.
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float value) { SetNormalized(0, value); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void verticalNormalizedPosition(float value) { SetNormalized(1, value); }
    // Called with the normalized position whenever the content moves.
    UIEvent<Vector2>& onValueChanged() { return m_onValueChanged; }

    // Moves the content back inside its bounds (clamped movement) without a drag.
    void ClampContent();

    // Pointer and layout steps (see the interfaces).
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void AfterLayout() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
    };
    // The viewport's and the content's bounds in the viewport's local space; the content's are
    // grown to the viewport's size around its pivot when smaller.
    bool ComputeBounds(Bounds& view, Bounds& content);
    // How far the content must move, after moving it by `delta`, to be back in bounds.
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    bool Clamps() const { return m_movementType != MovementType::Unrestricted; }

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    bool m_horizontal = true;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    UIEvent<Vector2> m_onValueChanged;
    bool m_dragging = false;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
};

} // namespace Engine::UI
