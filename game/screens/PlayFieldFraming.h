#pragma once
// Frames the hero's whole range in the part of the screen that the controls leave free: every
// frame that the screen, its insets, the hero's range or the controls' layout changed, it works
// out the play camera's setting for the current orientation (a view large enough for the range
// circle inside the free part, centred on it) and has the play camera apply it. Main thread only.

#include "game/controllers/ControllerPanels.h"
#include "game/hero/Player.h"
#include "game/screens/PlayCamera.h"

#include "framework/behaviour/CachedBehaviour.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Zibber {

class PlayFieldFraming : public Tolvan::CachedBehaviour {
public:
    // Scene settings: the camera placement to feed, the controls (none: the whole safe area is
    // free) and the hero whose range is framed.
    Engine::Ref<PlayCamera> m_playCamera;
    Engine::Ref<ControllerPanels> m_controls;
    Engine::Ref<Player> m_hero;
    // World units kept around the range (the hero's half size and a little air).
    float m_fMargin = 0.3f;
    // Canvas units kept free at the top for the running time.
    float m_fTopReserve = 110.0f;
    // The smallest half-height of view per orientation, world units: portrait shows at least the
    // field the tables are made for.
    float m_fMinPortraitSize = 5.0f;
    float m_fMinLandscapeSize = 0.0f;

    // The setting that frames a circle of `radius` world units around the world origin inside
    // `free` (pixels) of a `screen`-sized screen, with at least `minSize` half-height of view,
    // the camera at depth `z`.
    static CameraSetting Frame(Engine::Rect free, Engine::Vector2 screen, float radius, float minSize, float z);
    // The part of the screen left free for the field, pixels.
    Engine::Rect FreeRect() const;
    // Works the setting out now and applies it.
    void Refit();

protected:
    void Update() override;

private:
    Engine::Rect m_fittedFree{};
    Engine::Vector2 m_fittedScreen{};
    float m_fFittedRadius = -1.0f;
};

} // namespace Zibber
