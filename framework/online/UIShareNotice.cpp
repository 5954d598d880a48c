#include "framework/online/UIShareNotice.h"

#include "engine/core/Time.h"
#include "framework/ui/StringLocalizer.h"

namespace Tolvan {

bool UIShareNotice::Show(const std::string& szTextID) {
    UIShareNotice* notice = currentInstance();
    Engine::UI::Text* label = notice != nullptr ? notice->m_txtNotice.Get() : nullptr;
    if (label == nullptr)
        return false;
    notice->m_szLast = StringLocalizer::GetLocalizedString(szTextID);
    label->text(notice->m_szLast);
    if (Engine::SceneObject* object = label->sceneObject())
        object->SetActive(true);
    notice->m_fHideAt = Engine::Time::unscaledTime() + notice->m_fShowSeconds;
    return true;
}

void UIShareNotice::Start() {
    if (Engine::UI::Text* label = m_txtNotice.Get(); label != nullptr && m_fHideAt < 0.0f)
        label->sceneObject()->SetActive(false);
}

void UIShareNotice::Update() {
    if (m_fHideAt < 0.0f || Engine::Time::unscaledTime() < m_fHideAt)
        return;
    m_fHideAt = -1.0f;
    if (Engine::UI::Text* label = m_txtNotice.Get())
        label->sceneObject()->SetActive(false);
}

} // namespace Tolvan
