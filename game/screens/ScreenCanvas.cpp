/*
 * Assembles a screen's canvas in code, putting the scaler and the canvas on one new scene object
 * and returning the canvas for the caller to fill.
 */
#include "game/screens/ScreenCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace Zibber {

Engine::UI::Canvas* ScreenCanvas::Create(const char* name, int sortingOrder) {
    // Checked on each call, so a canvas built while an event system is current does not add
    // another.
    if (Engine::UI::EventSystem::current() == nullptr)
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({720.0f, 1280.0f});
    scaler->matchWidthOrHeight(0.5f);
    auto* canvas = object->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder(sortingOrder);
    return canvas;
}

} // namespace Zibber
