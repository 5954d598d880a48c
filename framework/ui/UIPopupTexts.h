#pragma once
// Fills a message box's title and message labels at each opening. A text is bound as a
// localisation identifier, so it shows in the current language when it is one. Main thread only.

#include "framework/ui/TextEx.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tolvan {

// Writes each text into its label when the label exists.
inline void ShowPopupTexts(const Engine::Ref<Engine::UI::Text>& txtTitle, const Engine::Ref<Engine::UI::Text>& txtMessage,
                           const std::string& argTitle, const std::string& argMessage) {
    if (Engine::UI::Text* title = txtTitle.Get())
        TextEx::SetLocalizedText(*title, argTitle);
    if (Engine::UI::Text* message = txtMessage.Get())
        TextEx::SetLocalizedText(*message, argMessage);
}

} // namespace Tolvan
