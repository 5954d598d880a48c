/*
 * Keeps the chosen controller in one shared preference and makes each panel follow it. A switch
 * click writes the next type there; the subscribed panels then compare it with their own type and
 * activate or hide their object. One small table of names and types serves the conversions to and
 * from numbers and names.
 */
#include "game/controllers/UIController.h"

#include "framework/behaviour/StaticReset.h"

#include <array>

namespace Zibber {

namespace {

struct NamedType {
    const char* name;
    UIController::TYPE type;
};

constexpr std::array<NamedType, 3> kTypeNames{{
    {"arrow", UIController::TYPE::ARROW_KEY},
    {"pad", UIController::TYPE::VIRTUAL_PAD},
    {"gyro", UIController::TYPE::GYRO},
}};

} // namespace

// The reset assigns into the same heap object, so references returned earlier stay valid. It must
// not run during the initialiser, because it calls this function again.
Tolvan::PrefsData<UIController::TYPE>& UIController::controllerType() {
    using Value = Tolvan::PrefsData<TYPE>;
    static Value* s_controllerType = [] {
        Tolvan::RegisterStaticReset([] { controllerType() = Value(PREFS_CONTROLLER_TYPE, TYPE::ARROW_KEY); });
        return new Value(PREFS_CONTROLLER_TYPE, TYPE::ARROW_KEY);
    }();
    return *s_controllerType;
}

void UIController::OnControllerType(TYPE type) {
    // A stored number that names no controller shows the arrows, so one panel always shows.
    const TYPE shown = ControllerTypeFromInt(static_cast<int>(type)).value_or(TYPE::ARROW_KEY);
    if (Engine::SceneObject* object = sceneObject())
        object->SetActive(shown == m_eType);
}

void UIController::OnClickSwitch() {
    controllerType().Value(m_eSwitchType);
}

// The subscription lasts until OnDestroy, not until the panel is hidden; that is how a hidden
// panel learns that it has been chosen again.
void UIController::Start() {
    controllerType().Subscribe(Tolvan::EventEx::Bind<&UIController::OnControllerType>(this), true);
}

void UIController::OnDestroy() {
    controllerType().Unsubscribe(Tolvan::EventEx::Bind<&UIController::OnControllerType>(this));
}

std::optional<UIController::TYPE> ControllerTypeFromInt(int value) {
    for (const NamedType& entry : kTypeNames)
        if (static_cast<int>(entry.type) == value)
            return entry.type;
    return std::nullopt;
}

const char* ControllerTypeName(UIController::TYPE type) {
    for (const NamedType& entry : kTypeNames)
        if (entry.type == type)
            return entry.name;
    return "unknown";
}

std::optional<UIController::TYPE> ControllerTypeFromName(const std::string& name) {
    for (const NamedType& entry : kTypeNames)
        if (name == entry.name)
            return entry.type;
    return std::nullopt;
}

} // namespace Zibber
