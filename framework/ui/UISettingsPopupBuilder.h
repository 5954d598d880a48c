#pragma once
// Builds the options popup, the language popup and the pause popup into a canvas from code, in
// the message boxes' look: each starts hidden and is reached through its class's static requests
// (the pause popup also opens by itself on the time manager's time-out). Texts are localisation
// identifiers; the language names are drawn in each language's own face. Main thread only.

#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UIOptionBase.h"
#include "framework/ui/UIPopupLanguage.h"
#include "framework/ui/UIPopupPause.h"

namespace Engine {
class Transform;
}

namespace Tolvan {

// What the settings popups add to the message boxes' look. Sizes are canvas units (the game's
// canvases are 720 wide in portrait).
struct UISettingsPopupStyle {
    UIMessageBoxStyle box;
    Engine::Vector2 optionsPanelSize{660.0f, 920.0f};
    Engine::Vector2 languagePanelSize{560.0f, 760.0f};
    Engine::Vector2 pausePanelSize{600.0f, 460.0f};
    float rowHeight = 92.0f;
    int rowLabelSize = 32;
    Engine::Color rowLabelColor{0.86f, 0.90f, 0.97f, 1.0f};
    Engine::Color switchOnColor{0.20f, 0.66f, 0.38f, 1.0f};
    Engine::Color switchOffColor{0.34f, 0.36f, 0.42f, 1.0f};
    Engine::Vector2 switchSize{150.0f, 66.0f};
};

class UISettingsPopupBuilder {
public:
    // Each popup under `parent` (a canvas or an object in one), filling it; nullptr for no
    // parent. Transient.
    static UIOptionBase* BuildOptions(Engine::Transform* parent, const UISettingsPopupStyle& style = {});
    static UIPopupLanguage* BuildLanguage(Engine::Transform* parent, const UISettingsPopupStyle& style = {});
    static UIPopupPause* BuildPause(Engine::Transform* parent, const UISettingsPopupStyle& style = {});
};

} // namespace Tolvan
