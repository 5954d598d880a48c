#pragma once
// The three controller panels of the play screen, built into a canvas in one call: the arrow
// panel (four arrow buttons), the pad panel (a touch area with a stick) and the tilt panel, each
// with a switch button that chooses the next controller. Exactly the chosen panel shows; on a
// first start that is the arrow panel. A layout component on the panels' root places the
// controls for portrait or landscape from the canvas's shape, again whenever the screen changes
// size. Main thread only.

#include "game/controllers/UIController.h"
#include "game/controllers/UIControllerArrowButton.h"
#include "game/controllers/UIControllerGyro.h"
#include "game/controllers/UIControllerVirtualPad.h"

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/UILocalizedText.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <string>

namespace Engine::UI {
class Canvas;
class Image;
} // namespace Engine::UI

namespace Zibber {

// The panels' own sprite names: a rounded button, the pad's ring and its knob.
namespace ControllerSprites {
inline constexpr const char* BUTTON = "ControllerButton";
inline constexpr const char* PAD_BASE = "ControllerPadBase";
inline constexpr const char* PAD_KNOB = "ControllerPadKnob";
} // namespace ControllerSprites

// What the panels look like and how the pad and tilt behave; the defaults give a usable set.
struct ControllerPanelsDesc {
    // Sprite names from the sprite registry; empty draws a plain colour. The defaults name the
    // panels' own shapes, which Build registers unless a sprite of that name exists already.
    std::string arrowSprite = ControllerSprites::BUTTON;
    std::string padBaseSprite = ControllerSprites::PAD_BASE;
    std::string padKnobSprite = ControllerSprites::PAD_KNOB;
    std::string switchSprite = ControllerSprites::BUTTON;
    // Colours of the arrow buttons, the pad's base and knob, and the switch buttons.
    // Controls are translucent, so bullets stay visible under them; a held arrow shows pressed.
    Engine::Color arrowColor{1.0f, 1.0f, 1.0f, 0.22f};
    Engine::Color arrowPressedColor{0.45f, 1.0f, 0.62f, 0.6f};
    Engine::Color padBaseColor{1.0f, 1.0f, 1.0f, 0.3f};
    Engine::Color padKnobColor{1.0f, 1.0f, 1.0f, 0.5f};
    Engine::Color switchColor{0.15f, 0.15f, 0.2f, 0.6f};
    Engine::Color labelColor{1.0f, 1.0f, 1.0f, 0.8f};
    // Sizes in canvas units: one arrow button's side, the pad's base and knob diameters.
    float arrowSize = 140.0f;
    float padBaseSize = 260.0f;
    float padKnobSize = 110.0f;
    // The pad's dead zone (input units), whether its deflection sets the hero's speed, whether a
    // touch re-centres its base, and how far (canvas units) the base trails the finger (0: never).
    float padMinDistance = 0.1f;
    bool padUseSpeed = true;
    bool padSetCenterOnTouch = true;
    float padStickDistance = 130.0f;
    // Tilt dead zone per axis, units of standard gravity.
    float gyroSkipRange = 0.1f;
};

// Places the built controls for the screen's shape; sits on the panels' root and checks the shape
// every frame, so a turned phone or a resized window gets the other layout at once.
class ControllerPanels : public Tolvan::CachedBehaviour {
public:
    // Weak references to everything Build made; transient pointers come from them.
    struct Built {
        Engine::Ref<ControllerPanels> root;
        // Indexed by UIController::TYPE.
        std::array<Engine::Ref<UIController>, 3> panels;
        // Indexed by Player::MOVE_DIRECTION (LEFT, RIGHT, UP, DOWN).
        std::array<Engine::Ref<UIControllerArrowButton>, 4> arrows;
        Engine::Ref<UIControllerVirtualPad> pad;
        Engine::Ref<UIControllerGyro> gyro;
        // Each panel's switch button, indexed like panels.
        std::array<Engine::Ref<Engine::UI::RectTransform>, 3> switches;
        // The canvas the panels are in.
        Engine::Ref<Engine::UI::Canvas> canvas;
        // The tilt panel's hint.
        Engine::Ref<Engine::UI::RectTransform> tiltHint;
        // Its text, which says so when the device has no tilt.
        Engine::Ref<Tolvan::UILocalizedText> tiltHintText;
    };

    // Builds the three panels under `canvas` (all active, so each subscribes before its first
    // frame and then shows or hides itself). The canvas owns what is built.
    static Built Build(Engine::UI::Canvas& canvas, const ControllerPanelsDesc& desc = {});
    // Builds the panels on a new screen-space overlay canvas of their own ("ControllerCanvas",
    // scaled so a 720 x 1280 design fits portrait and landscape screens alike), adding an event
    // system to the active scene when none is current. `sortingOrder` orders it among overlays:
    // give UI that must take touches over the pad's area (lobby, result) a higher one.
    static Built BuildOverlay(const ControllerPanelsDesc& desc = {}, int sortingOrder = 0);

    // Whether the current layout is the landscape one.
    bool landscape() const { return m_bLandscape; }
    // Places the controls for the screen's current shape (wider than tall: landscape) and puts
    // the pad's base back in the middle of its area.
    void Relayout();
    // The device has no tilt to give (no motion sensor, or its permission refused): the tilt
    // panel's hint says so, and a player who had chosen tilt steers with the arrows.
    void ShowTiltUnavailable();
    // What Build made.
    const Built& built() const { return m_built; }
    // The part of the safe area, in screen pixels, that the controls leave free for the field:
    // above the cross in portrait, right of it in landscape, less `topReserve` canvas units at
    // the top (the running time). Never less than half the safe area in either direction.
    Engine::Rect FreeScreenRect(float topReserve = 0.0f) const;
    // The arrow cross's centre from the panels' anchor (bottom centre in portrait, bottom-left
    // corner in landscape), canvas units.
    static Engine::Vector2 CrossCentre(bool bLandscape, float arrowSize);

protected:
    void Update() override;

private:
    static bool landscapeScreen();

    Built m_built;
    float m_fArrowSize = 140.0f;
    bool m_bLandscape = false;
    bool m_bLaidOut = false;
};

} // namespace Zibber
