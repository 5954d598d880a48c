// `zibber popup`: the game's window scene (the lobby) with the framework's popups over it, built
// from code on an overlay canvas above the controller panels, one of them open, in the language
// asked for. With --screenshot it renders in a window of --width x --height (any display, else
// offscreen) and saves the last frame; without, it runs headless and prints what shows. The
// language chosen is stored in the data folder's preferences, as the options popup stores it.
#include "app/CommandRegistry.h"
#include "app/NumberOption.h"
#include "app/ScreenshotWindow.h"
#include "game/scene/GameScene.h"
#include "game/scene/WindowScene.h"

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UICanvasScaler.h"
#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UISettingsPopupBuilder.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "platform/clock/FramePacer.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <memory>
#include <string>

namespace Zibber::App {
namespace {

using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;

struct PopupOptions {
    std::string show = "options"; // options, pause, language or ok
    int language = -1;            // 0..4; -1 keeps the stored one
    int frames = 30;              // frames to run with the popup open
    bool realTime = false;        // hold each frame to 1/60 s of real time (to click in the window)
    std::string screenshot;
    int width = 450;
    int height = 800;
};

// The popups on an overlay canvas of their own, above the controller panels.
struct Popups {
    Tolvan::UIOptionBase* options = nullptr;
    Tolvan::UIPopupLanguage* language = nullptr;
    Tolvan::UIPopupPause* pause = nullptr;
    Tolvan::UIPopupOk* ok = nullptr;
};

Popups BuildPopups() {
    Engine::SceneObject* root = Engine::UI::CreateUIObject("PopupCanvas");
    auto* scaler = root->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The popups are laid out for a portrait design; a landscape screen takes the turned design.
    const bool landscape = Engine::Screen::width() > Engine::Screen::height();
    scaler->referenceResolution(landscape ? Engine::Vector2(1280.0f, 720.0f) : Engine::Vector2(720.0f, 1280.0f));
    root->AddComponent<Tolvan::UICanvasScaler>(); // width or height by the screen's shape
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder(Engine::UI::Canvas::kAboveImmediateLabels);
    Popups popups;
    popups.ok = Tolvan::UIMessageBoxBuilder::BuildOk(root->transform());
    popups.pause = Tolvan::UISettingsPopupBuilder::BuildPause(root->transform());
    popups.options = Tolvan::UISettingsPopupBuilder::BuildOptions(root->transform());
    popups.language = Tolvan::UISettingsPopupBuilder::BuildLanguage(root->transform());
    return popups;
}

bool Open(const Popups& popups, const std::string& which) {
    if (which == "options")
        popups.options->Open();
    else if (which == "pause")
        popups.pause->Open();
    else if (which == "language")
        popups.language->Open();
    else if (which == "ok")
        Tolvan::UIPopupOk::RequestOpen("TXT_OPTION_TITLE", "TXT_PAUSE_MESSAGE");
    else
        return false;
    return true;
}

int RunPopup(const PopupOptions& options) {
    if (options.show != "options" && options.show != "pause" && options.show != "language" && options.show != "ok") {
        std::cerr << "zibber popup: unknown popup \"" << options.show << "\" (options, pause, language or ok)\n";
        return 2;
    }
    Engine::Backend* backend =
        options.screenshot.empty()
            ? Engine::HeadlessBackend::Install(Engine::HeadlessDesc{kScreenshotStep, options.width, options.height})
            : InstallScreenshotWindow(options.width, options.height, "zibber popup");
    if (backend == nullptr)
        return 1;
    WindowSceneDesc scene;
    scene.sound = false;
    WindowScene::Register(scene);
    Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    Engine::Runtime::Run(2);
    if (options.language >= 0)
        Tolvan::StringLocalizer::currentLanguage(static_cast<LANGUAGE>(options.language));
    const Popups popups = BuildPopups();
    Engine::Runtime::Run(2); // every popup starts hidden
    Open(popups, options.show);
    Platform::FramePacer pacer(options.realTime ? kScreenshotStep : 0.0);
    for (int i = 0; i < options.frames; ++i) {
        Engine::Runtime::Run(1);
        pacer.Wait();
    }

    const bool captured =
        options.screenshot.empty() || CaptureNextFrame(backend, options.screenshot, "zibber popup");
    const LANGUAGE language = Tolvan::StringLocalizer::currentLanguage();
    const bool shown = popups.options->isOpend() || popups.pause->isOpend() || popups.language->isOpend() ||
                       (popups.ok != nullptr && popups.ok->isOpend());
    Engine::Runtime::Reset();
    std::cout << "popup: " << options.show << (shown ? " open" : " closed") << ", language "
              << Tolvan::StringLocalizer::GetLanguageTag(language) << "\n";
    return shown && captured ? 0 : 1;
}

CommandEntry DeclarePopup(CLI::App& parent) {
    auto options = std::make_shared<PopupOptions>();
    CLI::App* command =
        parent.add_subcommand("popup", "Open one of the framework's popups over the lobby (headless, or a screenshot)");
    command->add_option("--show", options->show, "The popup: options (default), pause, language or ok");
    command->add_option("--language", options->language,
                        "Switch to this language first: 0 Korean, 1 English, 2 Simplified Chinese, "
                        "3 Traditional Chinese, 4 Japanese")
        ->check(WholeNumber(0, Tolvan::StringLocalizer::LANGUAGE_COUNT - 1));
    command->add_option("--frames", options->frames, "Frames to run with the popup open (default 30)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    command->add_flag("--real-time", options->realTime,
                      "Hold each frame to 1/60 s of real time, so the window can be used while it runs");
    command->add_option("--screenshot", options->screenshot, "Render in a window and save the last frame as PNG");
    command->add_option("--width", options->width, "Window width, points")->check(WholeNumber(1, kMaxScreenshotPoints));
    command->add_option("--height", options->height, "Window height, points")
        ->check(WholeNumber(1, kMaxScreenshotPoints));
    return {command, [options] { return RunPopup(*options); }};
}

const CommandRegistration s_registration{&DeclarePopup};

} // namespace
} // namespace Zibber::App
