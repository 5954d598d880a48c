/*
 * Keeps the player's choice of controller in one process-wide value backed by the preferences and
 * shows the matching panel. Each panel subscribes in Start and is called back at once. A click on
 * a switch control writes the new type through the setter, which stores it and then notifies the
 * panels, so one hides as another appears. The name table at the top decides which types count as
 * known.
 */
#include "game/UIController.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/prefs/PlayerPrefs.h"

#include <array>

namespace Zibber {

namespace {

// The store's form of a controller type is kept to these two calls.
std::optional<UIController::TYPE> ReadStoredType(const std::string& key) {
    if (!Engine::PlayerPrefs::HasKey(key))
        return std::nullopt;
    return ControllerTypeFromInt(Engine::PlayerPrefs::GetInt(key, -1));
}

void WriteStoredType(const std::string& key, UIController::TYPE type) {
    Engine::PlayerPrefs::SetInt(key, static_cast<int>(type));
}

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

UIController::ControllerTypeValue::ControllerTypeValue(std::string key, TYPE defaultValue)
    : m_szKey(std::move(key)), m_currentValue(defaultValue) {}

UIController::TYPE UIController::ControllerTypeValue::Value() {
    if (!m_bInitialized) {
        // An absent key or a number missing from the table leaves the default in place.
        if (const auto stored = ReadStoredType(m_szKey))
            m_currentValue = *stored;
        // Set even when nothing was found, so the store is read at most once per value object.
        m_bInitialized = true;
    }
    return m_currentValue;
}

void UIController::ControllerTypeValue::Value(TYPE type) {
    m_currentValue = type;
    WriteStoredType(m_szKey, type);
    // Marked before the observers run: one that calls Value() gets the new type without a read
    // from the store.
    m_bInitialized = true;
    m_onChanged.Call(type);
}

void UIController::ControllerTypeValue::Subscribe(const Tolvan::EventEx::On<TYPE>& onChanged,
                                                  bool bCallbackNow) {
    m_onChanged.Add(onChanged);
    if (bCallbackNow && !onChanged.isEmpty())
        onChanged.Invoke(Value());
}

void UIController::ControllerTypeValue::Unsubscribe(const Tolvan::EventEx::On<TYPE>& onChanged) {
    m_onChanged.Delete(onChanged);
}

UIController::ControllerTypeValue& UIController::controllerType() {
    static ControllerTypeValue* s_controllerType = [] {
        // The handler calls controllerType() itself, so it may run only after this initializer has
        // returned. It assigns a fresh object, and the next Value() reads the preferences again.
        Tolvan::RegisterStaticReset(
            [] { controllerType() = ControllerTypeValue(PREFS_CONTROLLER_TYPE, TYPE::ARROW_KEY); });
        return new ControllerTypeValue(PREFS_CONTROLLER_TYPE, TYPE::ARROW_KEY);
    }();
    return *s_controllerType;
}

void UIController::OnControllerType(TYPE type) {
    // A number that names no controller (a damaged store) shows the arrows, so some panel shows.
    const TYPE shown = ControllerTypeFromInt(static_cast<int>(type)).value_or(TYPE::ARROW_KEY);
    if (Engine::SceneObject* object = sceneObject())
        object->SetActive(shown == m_eType);
}

void UIController::OnClickSwitch() {
    controllerType().Value(m_eSwitchType);
}

void UIController::Start() {
    controllerType().Subscribe(Tolvan::EventEx::Bind<&UIController::OnControllerType>(this), true);
}

void UIController::OnDestroy() {
    // Removed here and not when the object is disabled: OnControllerType deactivates its own
    // object, and a hidden panel must still hear the change that shows it again.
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
