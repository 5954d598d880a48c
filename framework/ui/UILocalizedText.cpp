/*
 * Renders a localised text into a label. Awake settles the label and identifier, Start allows
 * rendering and begins listening for language changes, and SetTextID or a language change then
 * runs Render again until OnDestroy ends the listening.
 */
#include "framework/ui/UILocalizedText.h"

#include "framework/ui/UITextResize.h"

namespace Tolvan {

void UILocalizedText::Awake() {
    CachedBehaviour::Awake();
    if (!m_txtLocalized.Get())
        m_txtLocalized = GetComponent<Engine::UI::Text>();
    // The label's designed text becomes the identifier only if none was given; m_bSetText protects
    // an empty one set earlier through SetTextID.
    if (Engine::UI::Text* label = m_txtLocalized.Get(); label != nullptr && m_textID.empty() && !m_bSetText)
        m_textID = label->text();
}

void UILocalizedText::Start() {
    CachedBehaviour::Start();
    m_isStarted = true;
    // Read before Render, which may change it; m_isStarted also has to be set by then, or Render
    // would return at once.
    if (Engine::UI::Text* label = m_txtLocalized.Get())
        m_fontOriginal = label->language();
    Render();
    StringLocalizer::onLanguage().Add(EventEx::Bind<&UILocalizedText::OnLanguage>(this));
}

void UILocalizedText::OnDestroy() {
    StringLocalizer::onLanguage().Delete(EventEx::Bind<&UILocalizedText::OnLanguage>(this));
    CachedBehaviour::OnDestroy();
}

void UILocalizedText::SetTextID(std::string id) {
    m_textID = std::move(id);
    m_bSetText = true;
    Render();
}

void UILocalizedText::OnLanguage(StringLocalizer::LANGUAGE /*language*/) {
    Render();
}

void UILocalizedText::Clear() {
    m_textID.clear();
    m_szFormat.clear();
    if (Engine::UI::Text* label = m_txtLocalized.Get())
        label->text({});
    Resize();
}

void UILocalizedText::Render() {
    Engine::UI::Text* label = m_txtLocalized.Get();
    if (!m_isStarted || label == nullptr)
        return;
    std::string text = StringLocalizer::GetLocalizedString(m_textID);
    if (!m_szFormat.empty())
        text = FormatIndexed(StringLocalizer::GetLocalizedString(m_szFormat), text);
    if (m_bRemoveNewLine) {
        const std::string separator = StringLocalizer::LINE_SEPARATOR;
        // The search resumes at the same index because the remaining text moves up into it, so
        // adjacent breaks both go.
        for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at))
            text.erase(at, separator.size());
    }
    label->text(std::move(text));
    // Without a default font for the language, the scene's font comes back after a language that
    // had one.
    if (const std::optional<std::string>& font = StringLocalizer::currentDefaultFont())
        label->language(*font);
    else if (label->language() != m_fontOriginal)
        label->language(m_fontOriginal);
    Resize();
}

void UILocalizedText::Resize() {
    if (!m_bResize)
        return;
    UITextResize* resize = GetComponent<UITextResize>();
    if (resize == nullptr)
        resize = sceneObject()->AddComponent<UITextResize>();
    resize->UpdateSize();
}

} // namespace Tolvan
