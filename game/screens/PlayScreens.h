#pragma once
// The play screens built from code into one screen-space canvas, the UI's root: the running
// time, the lobby (the game's name, the best time, a large start button), the result screen (a
// layout per orientation with the run's time, the best time, "play again" and "lobby"); the
// lobby asks before quitting in the scene's yes/no box. The canvas carries the screen-event
// source, so the back key walks its chain: the topmost box, then the result screen, then the
// lobby's quit question.
// Everything keeps inside the safe area. Main thread only.

#include "game/screens/UILobby.h"
#include "game/screens/UIPlayTime.h"
#include "game/screens/UIResult.h"

#include "framework/events/EventEx.h"
#include "framework/ui/UIEventManager.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <array>

namespace Zibber {

class PlayScreens {
public:
    // Weak references to what Build made.
    struct Built {
        Engine::Ref<Engine::UI::Canvas> canvas;
        Engine::Ref<Tolvan::UIEventManager> uiEvents;
        Engine::Ref<UIPlayTime> playTime;
        Engine::Ref<UILobby> lobby;
        Engine::Ref<Engine::UI::Button> startButton;   // the lobby's
        Engine::Ref<Engine::UI::Button> optionsButton; // the lobby's; shown while onOpenOptions has a handler
        Engine::Ref<UIResult> result;
        // The result's buttons, per layout: [0] portrait, [1] landscape.
        std::array<Engine::Ref<Engine::UI::Button>, 2> playAgainButtons;
        std::array<Engine::Ref<Engine::UI::Button>, 2> lobbyButtons;
        // The hit flash's full-screen image, over the screens and clear of touches.
        Engine::Ref<Engine::UI::Image> flash;
    };

    // Canvas sorting order: above the controller panels, so the screens take the touches.
    static constexpr int SORTING_ORDER = 10;

    // Builds the screens on a new overlay canvas ("ScreensCanvas", a 720 x 1280 design matched
    // half by width and half by height) whose camera is `camera`, adding an event system when none
    // is current.
    static Built Build(Engine::Camera* camera);
    // What the last Build made. Weak references: check before use.
    static const Built& objects();

    // Raised by the lobby's options button. The options popup binds its opening here; while
    // nothing is bound the button is hidden.
    static Tolvan::EventEx::Type<>& onOpenOptions();
    // The game's page in the store, shared from the result and opened by the review prompt.
    static constexpr const char* STORE_URL = "https://play.google.com/store/apps/details?id=com.tolvan.zibber";
};

} // namespace Zibber
