#pragma once
// The pieces that UI built from code shares: the rounded panel and button sprites of a style,
// a tinted image, and a centred label that lets touches through. Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvan::UIBuildParts {

// The object's rectangle. Transient.
inline Engine::UI::RectTransform* Rect(Engine::SceneObject* object) {
    return object->GetComponent<Engine::UI::RectTransform>();
}
// Registers the rounded panel and button shapes under these names, leaving a sprite the game
// registered under a name alone.
void RegisterRoundedSprites(const std::string& panelSprite, const std::string& buttonSprite);
// A UI object with an image of `sprite` ("" for a plain colour) tinted `color`. Transient.
Engine::SceneObject* MakeImage(const char* name, Engine::Transform* parent, const std::string& sprite,
                               Engine::Color color);
// A centred label between the anchors `min` and `max` of the parent. Transient.
Engine::UI::Text* MakeLabel(const char* name, Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max,
                            Engine::Color color, int size);

} // namespace Tolvan::UIBuildParts
