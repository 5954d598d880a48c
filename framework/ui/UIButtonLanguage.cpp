/*
 * Ties a button to one language. Start writes the name, sets the look for the language already
 * current, subscribes to language changes and hooks the click; OnDestroy undoes both
 * registrations. OnClick only sets the current language and leaves the look to OnChangedLanguage.
 */
#include "framework/ui/UIButtonLanguage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Tolvan {

void UIButtonLanguage::Start() {
    CachedBehaviour::Start();
    if (Engine::UI::Text* label = m_txtLanguage.Get())
        label->text(StringLocalizer::GetLanguageName(m_language));
    OnChangedLanguage(StringLocalizer::currentLanguage());
    StringLocalizer::onLanguage().Add(EventEx::Bind<&UIButtonLanguage::OnChangedLanguage>(this));
    if (auto* button = GetComponent<Engine::UI::Button>()) {
        // The listener holds a Ref: the button may outlive this component.
        const Engine::Ref<UIButtonLanguage> self(this);
        m_button = button;
        m_clickListener = button->onClick().AddListener([self] {
            if (UIButtonLanguage* owner = self.Get())
                owner->OnClick();
        });
    }
}

void UIButtonLanguage::OnDestroy() {
    // Binds the same method and object as Start did, so that the entry can be matched; left in
    // place, it would refer to a destroyed component.
    StringLocalizer::onLanguage().Delete(EventEx::Bind<&UIButtonLanguage::OnChangedLanguage>(this));
    // The button may be gone already, in which case there is no listener to remove.
    if (Engine::UI::Button* button = m_button.Get())
        button->onClick().RemoveListener(m_clickListener);
    m_clickListener = 0;
    CachedBehaviour::OnDestroy();
}

void UIButtonLanguage::OnClick() {
    StringLocalizer::currentLanguage(m_language);
}

void UIButtonLanguage::OnChangedLanguage(StringLocalizer::LANGUAGE language) {
    const bool selected = language == m_language;
    if (Engine::UI::Image* background = m_imgBackground.Get())
        background->color(selected ? m_colSelected : m_colNormal);
    if (Engine::SceneObject* marker = m_objSelected.Get())
        marker->SetActive(selected);
}

} // namespace Tolvan
