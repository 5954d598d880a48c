/*
 * Keeps the shared screen events and feeds them from the engine. Awake stores a first orientation
 * and the canvas camera, Start sets the full-screen mode and publishes orientation and size, and a
 * change of the root canvas's dimensions publishes both again. Update watches for the release of
 * the escape key and offers it to the focus objects first; the general escape event is raised only
 * when none of them takes it.
 */
#include "framework/ui/UIEventManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/ui/UIFocusObject.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace Tolvan {

namespace {
struct ScreenEvents {
    EventEx::Value<Engine::ScreenOrientation> orientation{Engine::ScreenOrientation::UNKNOWN};
    EventEx::Value<Engine::Vector2> resolution{Engine::Vector2::zero()};
    EventEx::Type<> inputEscape;
    Engine::Ref<Engine::Camera> uiCamera;
};

ScreenEvents& Events() {
    static auto* events = [] {
        // The reset callback enters Events() again, so it must not run before this initialiser has
        // finished. It assigns into the existing object, so references handed out by the accessors
        // stay valid after a reset.
        RegisterStaticReset([] { Events() = ScreenEvents{}; });
        return new ScreenEvents();
    }();
    return *events;
}

// Layouts know two orientations only: upside-down portrait is portrait, and either landscape
// is landscape left.
Engine::ScreenOrientation Folded(Engine::ScreenOrientation orientation) {
    switch (orientation) {
    case Engine::ScreenOrientation::PORTRAIT_UPSIDE_DOWN:
        return Engine::ScreenOrientation::PORTRAIT;
    case Engine::ScreenOrientation::LANDSCAPE_RIGHT:
        return Engine::ScreenOrientation::LANDSCAPE_LEFT;
    default:
        return orientation;
    }
}
} // namespace

EventEx::Value<Engine::ScreenOrientation>& UIEventManager::onScreenOrientation() { return Events().orientation; }
EventEx::Value<Engine::Vector2>& UIEventManager::onScreenResolution() { return Events().resolution; }
EventEx::Type<>& UIEventManager::onInputEscape() { return Events().inputEscape; }
Engine::Ref<Engine::Camera>& UIEventManager::s_uiCamera() { return Events().uiCamera; }

// The orientation goes out before the size, so code that reads resolution() while the orientation
// is being published still gets the earlier size.
void UIEventManager::PublishScreen() {
    onScreenOrientation().value(Folded(Engine::Screen::orientation()));
    onScreenResolution().value(Engine::Vector2(static_cast<float>(Engine::Screen::width()),
                                               static_cast<float>(Engine::Screen::height())));
}

void UIEventManager::Awake() {
    onScreenOrientation().value(Engine::Screen::orientation());
    const Engine::UI::Canvas* canvas = GetComponent<Engine::UI::Canvas>();
    s_uiCamera() = canvas != nullptr ? canvas->worldCamera() : nullptr;
}

void UIEventManager::Start() {
    Engine::Screen::fullScreen(m_bFullScreen);
    PublishScreen();
}

void UIEventManager::OnRectTransformDimensionsChange() { PublishScreen(); }

void UIEventManager::Update() {
    if (!Engine::Input::GetKeyUp(Engine::KeyCode::Escape))
        return;
    if (!UIFocusObject::ProcessEscapeObjects())
        onInputEscape().Call();
}

} // namespace Tolvan
