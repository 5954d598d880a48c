/*
 * Attaches localisation bindings to labels on demand and drives them. The three SetLocalizedText
 * functions share one path: find or add the UILocalizedText on the label's object, replace its
 * format, then pass the identifier last, so that the format and line-break settings are in place
 * when SetTextID runs. Reading the identifier and clearing never add a binding.
 */
#include "framework/ui/TextEx.h"

#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UILocalizedText.h"

#include "engine/core/SceneObject.h"

namespace Tolvan {

namespace {
UILocalizedText& Binding(Engine::UI::Text& label) {
    UILocalizedText* binding = label.GetComponent<UILocalizedText>();
    if (binding == nullptr) {
        binding = label.sceneObject()->AddComponent<UILocalizedText>();
        // A binding added from code has to be pointed at its label before any setter uses it.
        binding->m_txtLocalized = &label;
    }
    return *binding;
}

// A binding set from code renders the identifier alone, in the way the call asks.
UILocalizedText& Rebind(Engine::UI::Text& label, bool bRemoveNewLine, std::string format) {
    UILocalizedText& binding = Binding(label);
    binding.m_szFormat = std::move(format);
    if (bRemoveNewLine)
        binding.m_bRemoveNewLine = true;
    return binding;
}
} // namespace

void TextEx::ClearText(Engine::UI::Text& label) {
    if (UILocalizedText* binding = label.GetComponent<UILocalizedText>())
        binding->Clear();
    else
        label.text({});
}

std::string TextEx::GetTextID(const Engine::UI::Text& label) {
    const UILocalizedText* binding = label.GetComponent<UILocalizedText>();
    return binding != nullptr ? binding->textID() : std::string();
}

void TextEx::SetLocalizedText(Engine::UI::Text& label, std::string id) {
    Rebind(label, false, {}).SetTextID(std::move(id));
}

void TextEx::SetLocalizedTextOneLine(Engine::UI::Text& label, std::string id) {
    Rebind(label, true, {}).SetTextID(std::move(id));
}

void TextEx::SetLocalizedTextFormat(Engine::UI::Text& label, std::string id, std::string format) {
    Rebind(label, false, std::move(format)).SetTextID(std::move(id));
}

// Writes to the label directly and leaves an existing binding alone, so GetTextID can still return
// the identifier set earlier.
void TextEx::SetTextInLanguageFace(Engine::UI::Text& label, std::string text) {
    label.text(std::move(text));
    label.language(StringLocalizer::currentDefaultFont().value_or(""));
}

} // namespace Tolvan
