#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along its rectangle
// (or its handle's area), shown by a fill rectangle and a handle placed by anchors. Every change
// calls the value listeners. Main thread only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Where the minimum lies and the value grows to.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Made by AddComponent; the range is 0..1.
    Slider() = default;

    // The range (default 0..1); the value is clamped into it.
    float minValue() const { return m_min; }
    void minValue(float value);
    float maxValue() const { return m_max; }
    void maxValue(float value);
    // Rounds the value to whole numbers.
    bool wholeNumbers() const { return m_wholeNumbers; }
    void wholeNumbers(bool value);
    // The current value.
    float value() const { return m_value; }
    // Clamps (and rounds) the value; the listeners hear a real change.
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void normalizedValue(float value);
    // Default LeftToRight.
    Direction direction() const { return m_direction; }
    void direction(Direction value);
    // The fill, stretched from the start to the value, and the handle placed at the value. Transient.
    RectTransform* fillRect() const;
    void fillRect(RectTransform* rect);
    RectTransform* handleRect() const;
    void handleRect(RectTransform* rect);
    // Called with the new value on every change.
    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    // A press or drag sets the value from the pointer.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // A slider follows the finger from the first pixel.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const;
    bool reversed() const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    UIEvent<float> m_onValueChanged;
};

} // namespace Engine::UI
