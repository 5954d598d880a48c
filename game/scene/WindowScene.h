#pragma once
// The game scene as a window shows it: the game's own scene (GameScene), plus the hero's sprite,
// a play camera that fits the hero's range in either orientation, the on-screen controller
// panels and the window's view (keyboard steering, start control, screen texts). Main thread
// only.

#include "game/ads/GameAds.h"
#include "game/scene/GameScene.h"
#include "game/screens/PlayView.h"

#include "engine/core/Object.h"

#include <string>

namespace Zibber {

// What differs between window runs; the defaults suit a desktop window.
struct WindowSceneDesc {
    bool fullScreen = false;      // whether the scene asks Screen for full screen
    bool controllerPanels = true; // show the on-screen controllers (arrow buttons, pad, tilt)
    bool sound = true;            // build the game's sound manager over the sound bank (build the
                                  // bank first: GameSounds::Build)
    bool messageBoxes = true;     // the OK and yes/no boxes (the lobby's quit question, the cloud save's backup and restore),
                                  // with their keys (CloudKeys)
    std::string servicesUrl;      // the back end's base address (GameSceneDesc::servicesUrl)
    bool onlineServices = true;   // analytics with the game's funnel, and the network status
    bool showFrameRate = false;   // draw the frames per second in the upper left corner
    bool ads = false;             // the ad manager over the local ad SDK (GameAds), as set below
    GameAdsDesc adsDesc;
};

class WindowScene {
public:
    // The camera's half-height of view per orientation, world units: portrait shows the field the
    // tables are made for; landscape also fits the hero's wider range (6.3 at 16:9) with room to
    // see what comes.
    static constexpr float PORTRAIT_VIEW = 5.0f;
    static constexpr float LANDSCAPE_VIEW = 7.5f;

    // The start effect's sprite: a thin ring, tinted by its renderer.
    static constexpr const char* START_RING_SPRITE = "StartRing";
    // Registers the window's sprites (the hero's, the start ring), replacing older ones.
    static void RegisterSprites();

    // The game scene's description with the window's additions made in its onBuilt step.
    static GameSceneDesc Desc(const WindowSceneDesc& desc = {});
    // Registers the sprites, applies the project settings and registers scene 0 from Desc().
    static void Register(const WindowSceneDesc& desc = {});
    // Adds the window's objects to a built game scene and returns the view. Called by Desc()'s
    // onBuilt; exposed for tests that build the game scene themselves.
    static Engine::Ref<PlayView> Decorate(const GameSceneObjects& built, const WindowSceneDesc& desc = {});
    // The frame-rate manager, and with onlineServices the analytics manager, the game's funnel
    // and the network status. Called by Decorate.
    static void AddDeviceServices(const WindowSceneDesc& desc);

    // Pixel size of the frames-per-second label.
    static constexpr int FRAME_RATE_FONT_SIZE = 28;
};

} // namespace Zibber
