/*
 * Supplies sprites, images and labels for UI assembled in code. Sprites are registered by name and
 * images refer to them by that name; each maker creates its object under the given parent and
 * returns a raw pointer for further set-up.
 */
#include "framework/ui/UIBuildParts.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/ui/RectLayout.h"

namespace Tolvan::UIBuildParts {

void RegisterRoundedSprites(const std::string& panelSprite, const std::string& buttonSprite) {
    for (const std::string& name : {panelSprite, buttonSprite}) {
        if (Engine::SpriteRegistry::Find(name) != nullptr)
            continue;
        Engine::SpriteDesc desc;
        desc.name = name;
        desc.shape = Engine::SpriteShape::RoundedBox;
        // When both names are the same, the panel radius is the one used, since the comparison
        // matches on the first pass.
        desc.cornerRadius = name == panelSprite ? 0.2f : 0.45f;
        desc.pixelWidth = desc.pixelHeight = 128;
        Engine::SpriteRegistry::Register(desc);
    }
}

// Leaves the rectangle as CreateUIObject made it, so the caller places the image; MakeLabel sets
// its own anchors.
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
    RectLayout::Stretch(Rect(object), min, max);
    auto* label = object->AddComponent<Engine::UI::Text>();
    label->color(color);
    label->fontSize(size);
    label->alignment(Engine::UI::TextAnchor::MiddleCenter);
    label->raycastTarget(false);
    return label;
}

} // namespace Tolvan::UIBuildParts
