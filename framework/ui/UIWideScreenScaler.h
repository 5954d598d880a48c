#pragma once
// Gives a list of canvas scalers a portrait match when the screen stands upright, and tells the
// screen's orientation and size changes to whoever listens. It runs before its first frame and
// whenever the engine reports that the layout changed size. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"
#include "engine/device/Screen.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasScaler.h"

#include <vector>

namespace Tolvan {

class UIWideScreenScaler : public CachedBehaviour {
public:
    // Scene settings: the design size, the scalers and their match in portrait.
    float defaultWidth = 1280.0f;
    float defaultHeight = 720.0f;
    std::vector<Engine::Ref<Engine::UI::CanvasScaler>> m_arrCanvasScaler;
    float portraitMatch = 0.25f;

    // Raised when the orientation, or the size other than by turning, changed.
    static EventEx::Type<>& onChangedOrientation();
    static EventEx::Type<>& onChangedResolution();

    // Every scaler matches the height when the design is taller for its width than the screen.
    void ScaleWideScreen();
    // Every scaler takes portraitMatch when the screen is at least as high as it is wide.
    void ScalePortraitScreen();

    Engine::ScreenOrientation currentOrientation() const { return m_curOrientation; }
    Engine::Vector2 currentResolution() const { return m_curResolution; }

protected:
    void Start() override;
    void OnRectTransformDimensionsChange() override;

private:
    void Refresh();
    void SetMatch(float match);

    Engine::ScreenOrientation m_curOrientation = Engine::ScreenOrientation::UNKNOWN;
    Engine::Vector2 m_curResolution = Engine::Vector2::zero();
};

} // namespace Tolvan
