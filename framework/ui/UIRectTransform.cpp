/*
 * Saves the rectangle's scene layout in Awake, then loads a stored layout whenever the observed
 * screen orientation changes. ApplyOrientationTransform tries the default setting first and then
 * the array in order. The current orientation starts as UNKNOWN, so the first real orientation
 * passes the check for no change.
 */
#include "framework/ui/UIRectTransform.h"

#include "framework/ui/UIEventManager.h"

namespace Tolvan {

void TransformSetting::SaveSetting(Engine::ScreenOrientation orientation,
                                   const Engine::UI::RectTransform& rectTransform) {
    m_orientation = orientation;
    m_offsetMax = rectTransform.offsetMax();
    m_offsetMin = rectTransform.offsetMin();
    m_pivot = rectTransform.pivot();
    m_anchorMax = rectTransform.anchorMax();
    m_anchorMin = rectTransform.anchorMin();
}

void TransformSetting::LoadSetting(Engine::UI::RectTransform& rectTransform) const {
    // Offsets are measured from the anchors, so they are written last, once the anchors and pivot
    // they belong to are in place.
    rectTransform.anchorMin(m_anchorMin);
    rectTransform.anchorMax(m_anchorMax);
    rectTransform.pivot(m_pivot);
    rectTransform.offsetMin(m_offsetMin);
    rectTransform.offsetMax(m_offsetMax);
}

void UIRectTransform::Awake() {
    if (m_transform.Get() == nullptr)
        m_transform = GetComponent<Engine::UI::RectTransform>();
    if (const Engine::UI::RectTransform* rect = m_transform.Get())
        m_defaultSetting.SaveSetting(m_defaultOrientation, *rect);
}

void UIRectTransform::Start() {
    // The immediate call may load the default setting, so Awake must have saved it by now.
    UIEventManager::onScreenOrientation().AddObserver(
        EventEx::Bind<&UIRectTransform::ApplyOrientationTransform>(this), true);
}

void UIRectTransform::OnDestroy() {
    UIEventManager::onScreenOrientation().DelObserver(EventEx::Bind<&UIRectTransform::ApplyOrientationTransform>(this));
}

void UIRectTransform::ApplyOrientationTransform(Engine::ScreenOrientation newOrientation) {
    if (newOrientation == m_currentOrientation)
        return;
    // Recorded even when no setting matches: the old layout then stays, and turning back to the
    // default orientation still counts as a change and loads it.
    m_currentOrientation = newOrientation;
    const TransformSetting* setting = nullptr;
    if (m_defaultSetting.m_orientation == newOrientation) {
        setting = &m_defaultSetting;
    } else {
        for (const TransformSetting& candidate : m_arrSettings) {
            if (candidate.m_orientation == newOrientation) {
                setting = &candidate;
                break;
            }
        }
    }
    Engine::UI::RectTransform* rect = m_transform.Get();
    if (setting != nullptr && rect != nullptr)
        setting->LoadSetting(*rect);
}

} // namespace Tolvan
