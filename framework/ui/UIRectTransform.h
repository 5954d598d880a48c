#pragma once
// Swaps a UI rectangle's layout when the screen turns: one saved setting per orientation, the
// rectangle's own scene layout serving its default orientation. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Tolvan {

// One layout of a rectangle for one orientation.
struct TransformSetting {
    Engine::ScreenOrientation m_orientation = Engine::ScreenOrientation::UNKNOWN;
    Engine::Vector2 m_offsetMax;
    Engine::Vector2 m_offsetMin;
    Engine::Vector2 m_pivot{0.5f, 0.5f};
    Engine::Vector2 m_anchorMax{0.5f, 0.5f};
    Engine::Vector2 m_anchorMin{0.5f, 0.5f};

    // Takes the rectangle's anchors, pivot and offsets as the layout of `orientation`.
    void SaveSetting(Engine::ScreenOrientation orientation, const Engine::UI::RectTransform& rectTransform);
    // Gives the rectangle this layout: anchors, pivot, then offsets.
    void LoadSetting(Engine::UI::RectTransform& rectTransform) const;
};

class UIRectTransform : public CachedBehaviour {
public:
    // Scene settings: the orientation the scene layout is for, and the other layouts.
    Engine::ScreenOrientation m_defaultOrientation = Engine::ScreenOrientation::LANDSCAPE_LEFT;
    std::vector<TransformSetting> m_arrSettings;
    // The rectangle; the one on this object when not set.
    Engine::Ref<Engine::UI::RectTransform> m_transform;

    const TransformSetting& defaultSetting() const { return m_defaultSetting; }
    Engine::ScreenOrientation currentOrientation() const { return m_currentOrientation; }

    // Loads the layout of `newOrientation` (the default one, else the first setting for it);
    // nothing when it is the current orientation, and the layout stays when there is none.
    void ApplyOrientationTransform(Engine::ScreenOrientation newOrientation);

protected:
    // Saves the scene layout as the default orientation's.
    void Awake() override;
    // Follows the screen orientation, with an immediate call.
    void Start() override;
    void OnDestroy() override;

private:
    TransformSetting m_defaultSetting;
    Engine::ScreenOrientation m_currentOrientation = Engine::ScreenOrientation::UNKNOWN;
};

} // namespace Tolvan
