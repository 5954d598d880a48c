/*
 * Moves a content rectangle inside a viewport, by drag or by normalized position, and keeps it in
 * bounds. Both ways end in SetContentPosition, which writes the anchored position, lays the
 * content out and calls the value listeners. Bounds are measured afresh by ComputeBounds in the
 * viewport's local space for each calculation. A drag stores its starting point in OnBeginDrag,
 * and OnDrag works from that start until OnEndDrag; outside a drag, AfterLayout pulls the content
 * back once the layout has placed everything.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform* ScrollRect::content() const {
    return m_content.Get();
}
void ScrollRect::content(RectTransform* rect) {
    m_content = Ref<RectTransform>(rect);
}

RectTransform* ScrollRect::viewport() const {
    RectTransform* view = m_viewport.Get();
    // An unset or destroyed viewport falls back to this object's own rectangle, which can itself
    // be missing, so callers check for nullptr.
    return view != nullptr ? view : GetComponent<RectTransform>();
}
void ScrollRect::viewport(RectTransform* rect) {
    m_viewport = Ref<RectTransform>(rect);
}

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& content) {
    RectTransform* viewRect = viewport();
    RectTransform* contentRect = m_content.Get();
    if (viewRect == nullptr || contentRect == nullptr)
        return false;
    const Rect v = viewRect->rect();
    view = Bounds{v.position(), Vector2{v.xMax(), v.yMax()}};
    // This lays out the content and its ancestors, so it has to precede the conversions below; a
    // viewport above the content then has its current transform too.
    const std::array<Vector3, 4> corners = contentRect->GetWorldCorners();
    const Transform* viewTransform = viewRect->transform();
    Vector2 lo = viewTransform->InverseTransformPoint(corners[0]).xy();
    Vector2 hi = lo;
    for (const Vector3& corner : corners) {
        const Vector2 p = viewTransform->InverseTransformPoint(corner).xy();
        // The content may be scaled or rotated against the viewport, so its bounds are gathered
        // from all four corners.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vector2 pivot = contentRect->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the viewport is treated as if it filled it, with the spare room
        // split by the pivot. For a view 300 high and content 100 high with pivot y = 1, the
        // excess of 200 all goes below, so clamping holds the content at the top.
        const float excess =
            (Along(view.max, axis) - Along(view.min, axis)) - (Along(hi, axis) - Along(lo, axis));
        if (excess > 0.0f) {
            Along(lo, axis) -= excess * Along(pivot, axis);
            Along(hi, axis) += excess * (1.0f - Along(pivot, axis));
        }
    }
    content = Bounds{lo, hi};
    return true;
}

// Answers zero when movement is unrestricted or there is nothing to measure, and leaves disabled
// axes at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    Bounds view;
    Bounds content;
    if (!Clamps() || !ComputeBounds(view, content))
        return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !m_horizontal) || (axis == 1 && !m_vertical))
            continue;
        const float lo = Along(content.min, axis) + Along(delta, axis);
        const float hi = Along(content.max, axis) + Along(delta, axis);
        const float minOffset = Along(view.min, axis) - lo; // > 0: a gap at the low end
        const float maxOffset = Along(view.max, axis) - hi; // < 0: a gap at the high end
        // With a view of 0..100 and content of 0..300, a delta of 20 puts the low edge at 20;
        // minOffset is -20, which closes the gap. Content at -220..80 gives a maxOffset of 20.
        // ComputeBounds makes the content at least as large as the view, so both gaps cannot be
        // open together. The tolerance ignores rounding noise.
        if (minOffset < -0.001f)
            Along(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            Along(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* contentRect = m_content.Get();
    if (contentRect == nullptr)
        return;
    const Vector2 before = contentRect->anchoredPosition();
    if (!m_horizontal)
        position.x = before.x;
    if (!m_vertical)
        position.y = before.y;
    // Stopping here keeps listeners quiet when nothing moved, for example on each layout pass of
    // content already in bounds.
    if (position == before)
        return;
    contentRect->anchoredPosition(position);
    // Laid out before the listeners run, so they see the content at its new place.
    contentRect->ApplyLayout();
    m_onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ClampContent() {
    RectTransform* contentRect = m_content.Get();
    if (contentRect == nullptr)
        return;
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (offset != Vector2::zero())
        SetContentPosition(contentRect->anchoredPosition() + offset);
}

Vector2 ScrollRect::normalizedPosition() {
    Vector2 result;
    Bounds view;
    Bounds content;
    if (!ComputeBounds(view, content))
        return result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (Along(content.max, axis) - Along(content.min, axis)) -
                             (Along(view.max, axis) - Along(view.min, axis));
        const float shown = Along(view.min, axis) - Along(content.min, axis);
        // With a view of 0..100 and content of -50..250, 200 is hidden and 50 lies below the view,
        // giving 0.25. When nothing is hidden the division is avoided and the axis reads 0 or 1.
        if (hidden > 0.001f)
            Along(result, axis) = shown / hidden;
        else
            Along(result, axis) = shown > 0.001f ? 1.0f : 0.0f;
    }
    return result;
}

void ScrollRect::normalizedPosition(Vector2 value) {
    // Each axis is a move of its own, so listeners can be called twice, the first time with only x
    // changed.
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    Bounds view;
    Bounds content;
    RectTransform* contentRect = m_content.Get();
    // A NaN or infinite value would otherwise end up in the anchored position and spoil later
    // layouts.
    if (!std::isfinite(value) || !ComputeBounds(view, content))
        return;
    const float hidden = (Along(content.max, axis) - Along(content.min, axis)) -
                         (Along(view.max, axis) - Along(view.min, axis));
    // The inverse of normalizedPosition(): with 200 hidden and a view starting at 0, 0.25 puts the
    // content's low edge at -50. The value is not limited to 0..1, so one outside it moves the
    // content past its edge until the next clamp.
    const float targetMin = Along(view.min, axis) - value * hidden;
    Vector2 position = contentRect->anchoredPosition();
    // The viewport's and the content parent's units are the same for a content placed in the
    // viewport, the usual set-up.
    Along(position, axis) += targetMin - Along(content.min, axis);
    // SetContentPosition holds disabled axes still, so both are enabled for this one call and then
    // put back.
    const bool horizontal = m_horizontal;
    const bool vertical = m_vertical;
    m_horizontal = m_vertical = true; // a programmatic move may set a disabled axis too
    SetContentPosition(position);
    m_horizontal = horizontal;
    m_vertical = vertical;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Clears what an earlier drag may have left, so OnDrag does nothing until OnBeginDrag has
    // succeeded.
    m_dragging = false;
}

// Any early return leaves m_dragging unset, and the drag events that follow are then ignored.
void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    RectTransform* contentRect = m_content.Get();
    if (view == nullptr || contentRect == nullptr || !isActiveAndEnabled())
        return;
    // From the press, not from where the threshold was passed, so the content stays under the finger.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.pressPosition,
                                                                  eventData.pressEventCamera.Get(), local))
        return;
    // The pointer's start is in the viewport's local space, the content's start in anchored units;
    // OnDrag adds the difference of the first to the second.
    m_pointerStart = local;
    m_contentStart = contentRect->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewport();
    RectTransform* contentRect = m_content.Get();
    if (!m_dragging || view == nullptr || contentRect == nullptr)
        return;
    Vector2 local;
    // The camera of the press is used for the whole drag, so both points are mapped the same way
    // even if the pointer moves over another canvas.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.pressEventCamera.Get(), local))
        return;
    // Measured from the start and not from the previous event, so clamping and rounding do not
    // build up. A pointer that went from 10 to 40 with the content starting at 0 asks for 30,
    // however many events came between.
    Vector2 position = m_contentStart + (local - m_pointerStart);
    if (!m_horizontal)
        position.x = contentRect->anchoredPosition().x;
    if (!m_vertical)
        position.y = contentRect->anchoredPosition().y;
    // The bounds are measured where the content is now, so the correction is asked for the step
    // from its current position, not from the drag's start.
    position += CalculateOffset(position - contentRect->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

// Content or viewport sizes may have changed in this layout, so the bounds are enforced again.
// During a drag this is left to OnDrag, which clamps each move itself.
void ScrollRect::AfterLayout() {
    if (!m_dragging)
        ClampContent();
}

} // namespace Engine::UI
