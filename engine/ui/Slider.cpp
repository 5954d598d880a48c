/*
 * Keeps a number inside a range, shows it by moving the anchors of a fill and a handle, and turns
 * pointer positions into values. Changes to the value, the range or the rounding go through Set,
 * which limits the number, updates the visuals and then notifies. A press or drag runs from
 * UpdateDrag through normalizedValue into Set, so listeners hear it like a change made by code.
 */
#include "engine/ui/Slider.h"

#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace Engine::UI {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

int Slider::axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::minValue(float value) {
    m_min = value;
    // Setting the old value again applies the new limit: with the value at 0.8, lowering the
    // maximum to 0.5 makes it 0.5 and calls the listeners.
    Set(m_value, true);
}
void Slider::maxValue(float value) {
    m_max = value;
    Set(m_value, true);
}
void Slider::wholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
}
void Slider::direction(Direction value) {
    m_direction = value;
    UpdateVisuals();
}

RectTransform* Slider::fillRect() const {
    return m_fill.Get();
}
void Slider::fillRect(RectTransform* rect) {
    m_fill = Ref<RectTransform>(rect);
    UpdateVisuals();
}
RectTransform* Slider::handleRect() const {
    return m_handle.Get();
}
void Slider::handleRect(RectTransform* rect) {
    m_handle = Ref<RectTransform>(rect);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero below.
    if (std::fabs(m_max - m_min) < 1e-12f)
        return 0.0f;
    return Mathf::Clamp01((m_value - m_min) / (m_max - m_min));
}

void Slider::normalizedValue(float value) {
    Set(Mathf::LerpUnclamped(m_min, m_max, Mathf::Clamp01(value)), true);
}

// NaN and infinity are ignored and the old value stays. The visuals update even for an equal
// value, since the range may have moved around it. The value is stored before the listeners run,
// so they read the new one, and setting that same value from a listener does not notify again.
void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v))
        return;
    // The ends are sorted because the minimum may lie above the maximum. normalizedValue copes
    // with that too: from 10 to 0, the value 8 gives (8 - 10) / (0 - 10) = 0.2.
    const float lo = std::fmin(m_min, m_max);
    const float hi = std::fmax(m_min, m_max);
    v = Mathf::Clamp(v, lo, hi);
    if (m_wholeNumbers)
        v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify)
        m_onValueChanged.Invoke(m_value);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = m_fill.Get()) {
        Vector2 lo = fill->anchorMin();
        Vector2 hi = fill->anchorMax();
        // At n = 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed. The anchors on
        // the other axis keep their values.
        Along(lo, a) = reversed() ? 1.0f - n : 0.0f;
        Along(hi, a) = reversed() ? 1.0f : n;
        fill->anchorMin(lo);
        fill->anchorMax(hi);
    }
    if (RectTransform* handle = m_handle.Get()) {
        Vector2 lo = handle->anchorMin();
        Vector2 hi = handle->anchorMax();
        Along(lo, a) = Along(hi, a) = reversed() ? 1.0f - n : n;
        handle->anchorMin(lo);
        handle->anchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // The handle's parent comes first because the handle's anchors are fractions of that
    // rectangle, so the handle lands under the pointer. The fill's parent and then the slider's
    // own rectangle stand in for it.
    if (RectTransform* handle = m_handle.Get())
        area = handle->parentRect();
    if (area == nullptr)
        if (RectTransform* fill = m_fill.Get())
            area = fill->parentRect();
    if (area == nullptr)
        area = GetComponent<RectTransform>();
    if (area == nullptr)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.pressEventCamera.Get(), local))
        return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0.0f)
        return;
    // With r.x = -50, a width of 200 and local.x = 10, t is 60 / 200 = 0.3, or 0.7 after
    // reversing. Pointers beyond the ends are held at 0 or 1.
    const float t = Mathf::Clamp01(((a == 0 ? local.x - r.x : local.y - r.y)) / size);
    normalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base call selects the widget and marks it pressed before the value moves.
    Selectable::OnPointerDown(eventData);
    if (IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace Engine::UI
