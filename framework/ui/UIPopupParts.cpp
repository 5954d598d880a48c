/*
 * Builds popup pieces as scene objects: sprites are registered under names, images refer to them
 * by name, and a button is an image with a click listener and an optional label. MakePopupObjects
 * nests a panel in a root in a holder and returns with both holder and root inactive. The header's
 * MakePopup registers the sprites first, calls it, then adds the popup component to the sleeping
 * holder and sets its root. The caller fills the panel and wakes the holder last.
 */
#include "framework/ui/UIPopupParts.h"

#include "framework/ui/RectLayout.h"
#include "framework/ui/UILocalizedText.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <string_view>
#include <utility>

namespace Tolvan::UIPopupParts {

void RegisterRoundedSprites(const std::string& panelSprite, const std::string& buttonSprite) {
    for (const std::string& name : {panelSprite, buttonSprite}) {
        // A name already registered is skipped, so repeated calls are harmless. If both names are
        // equal, the first pass registers the panel's radius of 0.2 and the second finds it there.
        if (Engine::SpriteRegistry::Find(name) != nullptr)
            continue;
        Engine::SpriteDesc desc;
        desc.name = name;
        desc.shape = Engine::SpriteShape::RoundedBox;
        desc.cornerRadius = name == panelSprite ? 0.2f : 0.45f;
        desc.pixelWidth = desc.pixelHeight = 128;
        Engine::SpriteRegistry::Register(desc);
    }
}

void RegisterSprites() { RegisterRoundedSprites(UIMessageBoxSprites::PANEL, UIMessageBoxSprites::BUTTON); }

Engine::SceneObject* MakeImage(const char* name, Engine::Transform* parent, const std::string& sprite,
                               Engine::Color color) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    auto* image = object->AddComponent<Engine::UI::Image>();
    image->sprite(sprite);
    image->color(color);
    return object;
}

Engine::UI::Text* MakeLabel(const char* name, Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max,
                            Engine::Color color, int size) {
    Engine::SceneObject* object = Engine::UI::CreateUIObject(name, parent);
    // The label follows its parent's size: the anchors (0,0) and (1,1) that MakeButton passes
    // cover the whole button.
    RectLayout::Stretch(Rect(object), min, max);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->color(color);
    label->fontSize(size);
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    label->raycastTarget(false);
    return label;
}

Engine::UI::Button* MakeButton(const char* name, Engine::Transform* parent, Engine::Vector2 anchor,
                               Engine::Vector2 position, Engine::Vector2 size, const std::string& textID,
                               const ButtonLook& look, std::function<void()> onClick) {
    Engine::SceneObject* object = MakeImage(name, parent, look.sprite, look.color);
    RectLayout::Place(Rect(object), anchor, position, size);
    auto* button = object->AddComponent<Engine::UI::Button>();
    button->onClick().AddListener(std::move(onClick));
    if (!textID.empty()) {
        Engine::UI::Text* label = MakeLabel("Label", object->transform(), Engine::Vector2::zero(),
                                            Engine::Vector2::one(), look.labelColor, look.labelSize);
        // The identifier is in place as the label's text before UILocalizedText is added to the
        // same object.
        label->text(textID);
        label->sceneObject()->AddComponent<UILocalizedText>();
    }
    return button;
}

PopupObjects MakePopupObjects(const char* name, Engine::Transform* parent, Engine::Color backdropColor,
                              const std::string& panelSprite, Engine::Color panelColor, Engine::Vector2 panelSize) {
    Engine::SceneObject* holder = Engine::UI::CreateUIObject(name, parent);
    RectLayout::Stretch(Rect(holder));
    // The creation step waits until the root is set.
    holder->SetActive(false);
    Engine::SceneObject* root = MakeImage("Root", holder->transform(), {}, backdropColor);
    RectLayout::Stretch(Rect(root));
    // The root is hidden separately from the holder, so Wake() can start the popup's creation step
    // without showing the backdrop or the panel.
    root->SetActive(false);
    Engine::SceneObject* panel = MakeImage("Panel", root->transform(), panelSprite, panelColor);
    RectLayout::Place(Rect(panel), {0.5f, 0.5f}, Engine::Vector2::zero(), panelSize);
    return PopupObjects{holder, root, panel->transform()};
}

} // namespace Tolvan::UIPopupParts
