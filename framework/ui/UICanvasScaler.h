#pragma once
// Switches its canvas scaler between matching the width and matching the height by aspect
// ratio: a screen narrower than the design (taller for its width) matches the width, so nothing
// of the design's width is cut off; a wider one matches the height. The last scaler created
// keeps the reference resolution for the aspect helpers. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasScaler.h"

namespace Tolvan {

class UICanvasScaler : public CachedBehaviour {
public:
    // The engine's canvas scaler on the same object (taken at creation).
    Engine::Ref<Engine::UI::CanvasScaler> m_canvasScaler;

    // The reference resolution of the last scaler created, and its height / width (1 before any).
    static Engine::Vector2 s_referenceResolution();
    static float GetReferenceAspectRatio();
    static float GetReferenceReverseAspectRatio();
    // Height / width and width / height of a resolution; 0 for an empty one.
    static float GetAspectRatio(Engine::Vector2 argResolution);
    static float GetReverseAspectRatio(Engine::Vector2 argResolution);
    // Canvas units per screen pixel along the matched side: reference height / screen height
    // when the reference is taller for its width than the screen, else reference width / screen
    // width (the screen UIEventManager published); 1 before a screen is known.
    static float GetAspectRatioMultiplier();

    // The match for a screen: 1 (height) when the reference aspect is greater, else 0 (width).
    static float MatchFor(Engine::Vector2 resolution);

protected:
    void Awake() override;
    // Follows the screen resolution, with an immediate call.
    void Start() override;
    void OnDestroy() override;

private:
    void OnResolution(Engine::Vector2 resolution);
};

} // namespace Tolvan
