// `zibber controller [--choose arrow|pad|gyro]`: runs the controller panels headless over the
// preference store of the data folder, taps the shown panel's switch button (as a finger would,
// through the UI's pointer dispatch) until the chosen panel shows, and prints the controller that
// shows at the end. Without --choose it only reports, so two runs over the same data folder show
// whether the choice survives a restart.
#include "app/CommandRegistry.h"
#include "game/ControllerPanels.h"
#include "game/Player.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace Zibber::App {
namespace {

struct ControllerOptions {
    std::string choose;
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
    Engine::HeadlessBackend* backend = Engine::HeadlessBackend::Install();
    Engine::SceneObject::Create("Hero")->AddComponent<Player>();
    const ControllerPanels::Built built = ControllerPanels::BuildOverlay();
    Engine::Runtime::Run(2);

    // One tap per switch; three switches go all the way round.
    for (int taps = 0; chosen && taps < 3; ++taps) {
        const std::optional<UIController::TYPE> shown = ShownPanel(built);
        if (!shown || *shown == *chosen)
            break;
        Engine::UI::RectTransform* button = built.switches[static_cast<size_t>(*shown)].Get();
        const Engine::Vector2 at = Engine::UI::RectTransformUtility::ScreenRect(*button, nullptr).center();
        backend->Inject([at] { Engine::InputFeed::TouchDown(1, at); });
        Engine::Runtime::Run(1);
        backend->Inject([at] { Engine::InputFeed::TouchUp(1, at); });
        Engine::Runtime::Run(2);
    }

    const std::optional<UIController::TYPE> shown = ShownPanel(built);
    const UIController::TYPE stored = UIController::controllerType().Value();
    Engine::Runtime::Reset();
    if (!shown) {
        std::cerr << "zibber controller: not exactly one controller panel shows\n";
        return 1;
    }
    std::cout << "controller: " << ControllerTypeName(*shown) << "\n";
    if (*shown != stored || (chosen && *shown != *chosen)) {
        std::cerr << "zibber controller: the panel shown is not the chosen controller ("
                  << ControllerTypeName(chosen.value_or(stored)) << ")\n";
        return 1;
    }
    return 0;
}

CommandEntry DeclareController(CLI::App& parent) {
    auto options = std::make_shared<ControllerOptions>();
    CLI::App* command = parent.add_subcommand(
        "controller", "Show the chosen controller (headless); with --choose, switch to another one first");
    command->add_option("--choose", options->choose, "Switch to this controller: arrow, pad or gyro");
    return {command, [options] { return RunController(*options); }};
}

const CommandRegistration s_registration{&DeclareController};

} // namespace
} // namespace Zibber::App
