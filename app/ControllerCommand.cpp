// `zibber controller`: the game scene with the controller panels over the preference store of the
// data folder. It taps the shown panel's switch button (as a finger would, through the UI's
// pointer dispatch) until the --choose controller shows, optionally starts a run and steers with
// a held arrow button or a pad drag, and prints the controller that shows (and where the hero
// went). Without --choose it only reports, so two runs over the same data folder show whether the
// choice survives a restart. --screenshot renders in a window of --width x --height (any
// display, else offscreen) and saves the last frame.
#include "app/CommandRegistry.h"
#include "app/NumberOption.h"
#include "app/ScreenshotWindow.h"
#include "game/controllers/ControllerPanels.h"
#include "game/scene/GameScene.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"

#include "framework/ui/UIEventManager.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransformUtility.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zibber::App {
namespace {

constexpr double kFixedStep = kScreenshotStep;
constexpr int kTouch = 1;
constexpr std::int64_t kMaxPoints = kMaxScreenshotPoints;

struct ControllerOptions {
    std::string choose;
    std::string hold;        // an arrow to hold: left, right, up or down
    std::vector<float> drag; // a pad deflection x, y in the base's half sizes
    int frames = 60;         // frames to steer for
    std::string screenshot;  // PNG of the last frame
    int width = 450;         // window size for the screenshot, screen points
    int height = 800;
};

// The one panel that shows, or none when not exactly one does.
std::optional<UIController::TYPE> ShownPanel(const ControllerPanels::Built& built) {
    std::optional<UIController::TYPE> shown;
    for (const Engine::Ref<UIController>& panel : built.panels) {
        UIController* controller = panel.Get();
        if (controller == nullptr || !controller->sceneObject()->activeSelf())
            continue;
        if (shown)
            return std::nullopt;
        shown = controller->m_eType;
    }
    return shown;
}

Engine::Vector2 ScreenCentre(Engine::UI::RectTransform* rect) {
    return Engine::UI::RectTransformUtility::ScreenRect(*rect, nullptr).center();
}

// Queues `inject` for the next frame on whichever backend runs.
void Inject(Engine::Backend* backend, std::function<void()> inject) {
    if (auto* headless = dynamic_cast<Engine::HeadlessBackend*>(backend))
        headless->Inject(std::move(inject));
    else
        inject(); // a window's feed is read at the next frame's poll as well
}

Engine::Backend* InstallBackend(const ControllerOptions& options) {
    if (options.screenshot.empty())
        return Engine::HeadlessBackend::Install(
            Engine::HeadlessDesc{kFixedStep, options.width, options.height});
    return InstallScreenshotWindow(options.width, options.height, "zibber controller");
}

// Builds the game scene, with a plain hero sprite when the game registered none.
void BuildScene() {
    GameSceneDesc desc;
    desc.heroInvincible = true; // steering is shown, not dodging
    if (Engine::SpriteRegistry::Find(desc.heroSprite) == nullptr) {
        Engine::SpriteDesc hero;
        hero.name = desc.heroSprite;
        hero.shape = Engine::SpriteShape::Circle;
        hero.fill = Engine::Color{0.35f, 0.85f, 1.0f, 1.0f};
        Engine::SpriteRegistry::Register(hero);
    }
    GameScene::ApplyLayerSettings();
    GameScene::RegisterComponentTypes();
    const GameSceneObjects built = GameScene::Build(desc);
    // The window keeps the size asked for instead of the scene's full-screen default.
    if (Tolvan::UIEventManager* events = built.uiEvents.Get())
        events->m_bFullScreen = false;
}

// Taps the shown panel's switch until `chosen` shows; three taps go all the way round.
void SwitchTo(Engine::Backend* backend, const ControllerPanels::Built& built, UIController::TYPE chosen) {
    for (int taps = 0; taps < 3; ++taps) {
        const std::optional<UIController::TYPE> shown = ShownPanel(built);
        if (!shown || *shown == chosen)
            return;
        const Engine::Vector2 at = ScreenCentre(built.switches[static_cast<size_t>(*shown)].Get());
        Inject(backend, [at] { Engine::InputFeed::TouchDown(kTouch, at); });
        Engine::Runtime::Run(1);
        Inject(backend, [at] { Engine::InputFeed::TouchUp(kTouch, at); });
        Engine::Runtime::Run(2);
    }
}

// Presses where the options say (an arrow button, or the pad's base and then a drag away from
// it), and keeps the finger down while a run plays for the given frames.
bool Steer(Engine::Backend* backend, const ControllerPanels::Built& built, const ControllerOptions& options) {
    Engine::Vector2 press;
    Engine::Vector2 to;
    if (!options.hold.empty()) {
        const std::vector<std::string> names{"left", "right", "up", "down"};
        size_t index = 0;
        while (index < names.size() && names[index] != options.hold)
            ++index;
        if (index == names.size()) {
            std::cerr << "zibber controller: unknown arrow \"" << options.hold
                      << "\" (left, right, up or down)\n";
            return false;
        }
        press = to =
            ScreenCentre(built.arrows[index]->sceneObject()->GetComponent<Engine::UI::RectTransform>());
    } else {
        Engine::UI::RectTransform* base = built.pad->m_tranStickRange.Get();
        const Engine::Rect rect = Engine::UI::RectTransformUtility::ScreenRect(*base, nullptr);
        press = rect.center();
        to = press +
             Engine::Vector2{options.drag[0] * rect.width * 0.5f, options.drag[1] * rect.height * 0.5f};
    }
    PlayManager::ReqStartPlay();
    Inject(backend, [press] { Engine::InputFeed::TouchDown(kTouch, press); });
    Engine::Runtime::Run(1);
    for (int i = 0; i < 4; ++i) { // a finger moves over a few frames
        const Engine::Vector2 at = press + (to - press) * (static_cast<float>(i + 1) / 4.0f);
        Inject(backend, [at] { Engine::InputFeed::TouchMove(kTouch, at); });
        Engine::Runtime::Run(1);
    }
    Engine::Runtime::Run(options.frames);
    return true;
}

int RunController(const ControllerOptions& options) {
    std::optional<UIController::TYPE> chosen;
    if (!options.choose.empty()) {
        chosen = ControllerTypeFromName(options.choose);
        if (!chosen) {
            std::cerr << "zibber controller: unknown controller \"" << options.choose
                      << "\" (arrow, pad or gyro)\n";
            return 2;
        }
    }
    Engine::Backend* backend = InstallBackend(options);
    if (backend == nullptr)
        return 1;
    BuildScene();
    const ControllerPanels::Built built = ControllerPanels::BuildOverlay();
    Engine::Runtime::Run(2);
    if (chosen)
        SwitchTo(backend, built, *chosen);

    const bool steering = !options.hold.empty() || options.drag.size() == 2;
    bool ok = !steering || Steer(backend, built, options);
    const bool captured =
        options.screenshot.empty() || CaptureNextFrame(backend, options.screenshot, "zibber controller");

    const std::optional<UIController::TYPE> shown = ShownPanel(built);
    const UIController::TYPE stored = UIController::controllerType().Value();
    const Engine::Vector3 hero = Player::position();
    Engine::Runtime::Reset();
    if (!shown) {
        std::cerr << "zibber controller: not exactly one controller panel shows\n";
        return 1;
    }
    std::cout << "controller: " << ControllerTypeName(*shown) << "\n";
    if (steering && ok) {
        char line[64];
        std::snprintf(line, sizeof line, "hero: %.2f %.2f\n", hero.x, hero.y);
        std::cout << line;
    }
    if (*shown != stored || (chosen && *shown != *chosen)) {
        std::cerr << "zibber controller: the panel shown is not the chosen controller ("
                  << ControllerTypeName(chosen.value_or(stored)) << ")\n";
        return 1;
    }
    return ok && captured ? 0 : 1;
}

CommandEntry DeclareController(CLI::App& parent) {
    auto options = std::make_shared<ControllerOptions>();
    CLI::App* command = parent.add_subcommand(
        "controller", "Show the chosen controller (headless); with --choose, switch to another one first");
    command->add_option("--choose", options->choose, "Switch to this controller: arrow, pad or gyro");
    command->add_option("--hold", options->hold, "Start a run and hold this arrow: left, right, up or down");
    command->add_option("--drag", options->drag, "Start a run and drag the pad by X Y (base half sizes)")
        ->expected(2)
        ->excludes("--hold")
        ->check(DecimalNumber());
    command->add_option("--frames", options->frames, "Frames to steer for (default 60)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    command->add_option("--screenshot", options->screenshot,
                        "Render in a window and save the last frame as PNG");
    command->add_option("--width", options->width, "Window width for the screenshot, points")
        ->check(WholeNumber(1, kMaxPoints));
    command->add_option("--height", options->height, "Window height for the screenshot, points")
        ->check(WholeNumber(1, kMaxPoints));
    return {command, [options] { return RunController(*options); }};
}

const CommandRegistration s_registration{&DeclareController};

} // namespace
} // namespace Zibber::App
