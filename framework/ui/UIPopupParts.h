#pragma once
// The pieces the popups built from code share: their sprites, a hidden popup on a holder with a
// dimmed backdrop that takes the touches meant for the screen below, a rounded panel, labels
// and labelled buttons. Sizes are canvas units. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace Tolvan {

// The popups' own sprite names: the panel and the buttons.
namespace UIMessageBoxSprites {
inline constexpr const char* PANEL = "PopupPanel";
inline constexpr const char* BUTTON = "PopupButton";
} // namespace UIMessageBoxSprites

namespace UIPopupParts {

// Registers the rounded panel and button shapes under these names, leaving a sprite the game
// registered under a name alone.
void RegisterRoundedSprites(const std::string& panelSprite, const std::string& buttonSprite);
// The same for the popups' own sprite names.
void RegisterSprites();

inline Engine::UI::RectTransform* Rect(Engine::SceneObject* object) {
    return object->GetComponent<Engine::UI::RectTransform>();
}

// A UI object with an image of `sprite` (none: a plain colour).
Engine::SceneObject* MakeImage(const char* name, Engine::Transform* parent, const std::string& sprite,
                               Engine::Color color);

// A centred label between the anchors `min` and `max` of the parent; it lets touches through.
Engine::UI::Text* MakeLabel(const char* name, Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max,
                            Engine::Color color, int size);

// How a button looks.
struct ButtonLook {
    std::string sprite = UIMessageBoxSprites::BUTTON;
    Engine::Color color{0.22f, 0.42f, 0.80f, 1.0f};
    Engine::Color labelColor = Engine::Color::white();
    int labelSize = 34;
};

// A button of `size` at `anchor` of the parent, its centre `position` away, labelled with the
// localisation identifier `textID` (none: no label); a click calls `onClick`.
Engine::UI::Button* MakeButton(const char* name, Engine::Transform* parent, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size, const std::string& textID,
                               const ButtonLook& look, std::function<void()> onClick);

// A popup of class T on a holder under `parent`, filling it, with a hidden root (the backdrop)
// and a rounded panel of `panelSize` in the middle. The popup wakes once the caller has filled
// it and calls Wake(); until then its creation step waits, so it sees its root.
template <class T> struct PopupFrame {
    T* popup = nullptr;
    Engine::SceneObject* holder = nullptr;
    Engine::Transform* panel = nullptr;
    void Wake() const { holder->SetActive(true); }
};

// The holder and root of PopupFrame, without the popup.
struct PopupObjects {
    Engine::SceneObject* holder = nullptr;
    Engine::SceneObject* root = nullptr;
    Engine::Transform* panel = nullptr;
};
PopupObjects MakePopupObjects(const char* name, Engine::Transform* parent, Engine::Color backdropColor,
                              const std::string& panelSprite, Engine::Color panelColor, Engine::Vector2 panelSize);

template <class T>
PopupFrame<T> MakePopup(const char* name, Engine::Transform* parent, Engine::Color backdropColor,
                        const std::string& panelSprite, Engine::Color panelColor, Engine::Vector2 panelSize) {
    RegisterSprites();
    const PopupObjects objects = MakePopupObjects(name, parent, backdropColor, panelSprite, panelColor, panelSize);
    auto* popup = objects.holder->AddComponent<T>();
    popup->m_objRoot = objects.root;
    return PopupFrame<T>{popup, objects.holder, objects.panel};
}

} // namespace UIPopupParts

} // namespace Tolvan
