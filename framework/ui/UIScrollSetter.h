#pragma once
// Brings a chosen item of a scrolled list into view: the content slides over m_fScrollDuration
// seconds of game time until the item rests at m_fScrollCenter of the visible window, never
// past either end of the content. A target chosen while the component is inactive is scrolled to
// when it is enabled again. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace Tolvan {

class UIScrollSetter : public CachedBehaviour {
public:
    enum class Axis { HORIZONTAL, VERTICAL };

    // Scene settings.
    Engine::Ref<Engine::UI::RectTransform> m_transContents; // the scrolled content
    Engine::Ref<Engine::UI::RectTransform> m_transMask;     // the visible window
    float m_fScrollDuration = 0.5f;
    Axis m_axis = Axis::VERTICAL;
    // Where in the window the item comes to rest: 0 the start edge, 1 the far edge.
    float m_fScrollCenter = 0.5f;

    // The content's anchored position.
    Engine::Vector2 GetContentsPosition() const;
    void SetContentsPosition(Engine::Vector2 position);
    // The content position that shows an item at `position` (its local position in the content);
    // zero without content or window.
    Engine::Vector2 GetContentsItemPosition(Engine::Vector2 position) const;
    // clamp(|argPos| - clamp01(argScrollCenter) x argMaskSize, 0, max(0, argContentsSize - argMaskSize)).
    static float GetPosition(float argPos, float argScrollCenter, float argMaskSize, float argContentsSize);
    // Scrolls to the item (to the start for none) from the end of this frame on.
    void SetScrollPosition(Engine::UI::RectTransform* transItem);

    bool isScrolling() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void StartScroll();
    Engine::Routine CoScroll();

    Engine::RoutineHandle m_coScroll;
    Engine::Ref<Engine::UI::RectTransform> m_transScrollTarget;
    bool m_bHasTarget = false;
    bool m_bStarted = false;
};

} // namespace Tolvan
