#pragma once
// Builds the OK and yes/no message boxes into a canvas from code, drawn by the UI toolkit: a
// dimmed backdrop that takes the touches meant for the screen below, a rounded panel with the
// title and the message, and the buttons, each bound to the box's close operations. The button
// labels are localisation identifiers. Each box starts hidden and is reached through its class's
// static requests. Main thread only.

#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupParts.h"
#include "framework/ui/UIPopupYesNo.h"

#include "engine/math/Math.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Tolvan {

// What the boxes look like; the defaults follow the game's screens (dark panel, yellow title,
// pale blue message). Sizes are canvas units.
struct UIMessageBoxStyle {
    // Sprite names from the sprite registry; the defaults are registered by the builder unless
    // a sprite of that name exists already.
    std::string panelSprite = UIMessageBoxSprites::PANEL;
    std::string buttonSprite = UIMessageBoxSprites::BUTTON;
    Engine::Color backdropColor{0.0f, 0.0f, 0.0f, 0.6f};
    Engine::Color panelColor{0.10f, 0.11f, 0.17f, 0.96f};
    Engine::Color titleColor{1.0f, 0.92f, 0.35f, 1.0f};
    Engine::Color messageColor{0.80f, 0.86f, 0.95f, 1.0f};
    Engine::Color buttonColor{0.22f, 0.42f, 0.80f, 1.0f};
    Engine::Color labelColor = Engine::Color::white();
    Engine::Vector2 panelSize{640.0f, 420.0f};
    Engine::Vector2 buttonSize{220.0f, 90.0f};
    int titleSize = 44;
    int messageSize = 32;
    int buttonLabelSize = 34;
    // Identifiers of the button labels.
    std::string okText = "TXT_OK";
    std::string yesText = "TXT_YES";
    std::string noText = "TXT_NO";
    // Seconds the box stays shown after a button closes it (0: it hides at once).
    float closeDelay = 0.0f;
};

class UIMessageBoxBuilder {
public:
    // The box under `parent` (a canvas or an object in one), filling it; nullptr for no parent.
    // Transient.
    static UIPopupOk* BuildOk(Engine::Transform* parent, const UIMessageBoxStyle& style = {});
    static UIPopupYesNo* BuildYesNo(Engine::Transform* parent, const UIMessageBoxStyle& style = {});
};

} // namespace Tolvan
