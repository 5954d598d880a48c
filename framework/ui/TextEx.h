#pragma once
// Localised-text bindings attached to UI labels from code. Main thread only.

#include "engine/ui/Text.h"

#include <string>

namespace Tolvan {

class TextEx {
public:
    // Clears the label's binding when it has one (UILocalizedText::Clear); else empties its text.
    static void ClearText(Engine::UI::Text& label);
    // The identifier the label is bound to, or "".
    static std::string GetTextID(const Engine::UI::Text& label);
    // Binds the label to `id` (adding the binding when missing), without a format.
    static void SetLocalizedText(Engine::UI::Text& label, std::string id);
    // The same, with every line break removed.
    static void SetLocalizedTextOneLine(Engine::UI::Text& label, std::string id);
    // The same, inside the localised format `format` ({0} is the identifier's text).
    static void SetLocalizedTextFormat(Engine::UI::Text& label, std::string id, std::string format);
    // Writes a text made by code (not an identifier) in the current language's face, so words of
    // that language draw with their own letters; the Latin face when the language has none.
    static void SetTextInLanguageFace(Engine::UI::Text& label, std::string text);
};

} // namespace Tolvan
