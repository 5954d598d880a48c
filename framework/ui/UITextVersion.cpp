/*
 * Fills the label once, at start, from textFormat and the application's version; an object without
 * a Text is left alone.
 */
#include "framework/ui/UITextVersion.h"

#include "framework/diagnostics/DebugEmpty.h"

#include "engine/device/Application.h"
#include "engine/ui/Text.h"

namespace Tolvan {

void UITextVersion::Start() {
    CachedBehaviour::Start();
    if (auto* label = GetComponent<Engine::UI::Text>())
        label->text(FormatIndexed(textFormat, Engine::Application::version()));
}

} // namespace Tolvan
