/*
 * Finds the rectangle and canvas a graphic belongs to, tests hits against that rectangle, and
 * fades its tint. A fade stores only its two colours, start time, length and clock; the tint is
 * worked out from them whenever it is asked for, so nothing runs per frame.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/ComponentCast.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {

RectTransform* Graphic::rectTransform() const {
    return detail::Find<RectTransform>(sceneObject());
}

Canvas* Graphic::canvas() const {
    for (const Transform* node = transform(); node != nullptr; node = node->parent())
        if (Canvas* found = detail::Find<Canvas>(node->sceneObject()))
            return found;
    return nullptr;
}

void Graphic::Awake() {
    if (rectTransform() == nullptr)
        sceneObject()->AddComponent<RectTransform>();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    // Read before the other fade fields change, since tintColor computes from them; a fade that
    // interrupts another thus starts at the colour now showing.
    m_tintFrom = tintColor();
    m_tintTo = target;
    m_fadeUnscaled = ignoreTimeScale;
    m_fadeDuration = duration;
    m_fadeStart = ignoreTimeScale ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
}

Color Graphic::tintColor() const {
    // Also keeps the division below from a zero duration.
    if (m_fadeDuration <= 0.0f)
        return m_tintTo;
    const double now = m_fadeUnscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    // A 0.5 second fade begun at 10.0 has t = 0.5 at 10.25.
    const auto t = static_cast<float>((now - m_fadeStart) / m_fadeDuration);
    return Color::Lerp(m_tintFrom, m_tintTo, t);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) {
    RectTransform* rect = rectTransform();
    return rect != nullptr &&
           RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void Graphic::Populate(DrawList&, const Rect&, const ClipRect&, float) {}

} // namespace Engine::UI
