/*
 * Shows one localised line and hides it again at a deadline in unscaled time. Show sets the text
 * and m_fHideAt; Update hides the line once that time is reached and puts back -1, which stands
 * for no deadline.
 */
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
    notice->ShowObject(true);
    // A further Show while the line is visible moves the deadline: at 10.0 with 2 seconds it
    // becomes 12.0.
    notice->m_fHideAt = Engine::Time::unscaledTime() + notice->m_fShowSeconds;
    return true;
}

void UIShareNotice::ShowObject(bool bShow) {
    Engine::SceneObject* object = m_objNotice.Get();
    if (object == nullptr && m_txtNotice.Get() != nullptr)
        object = m_txtNotice.Get()->sceneObject();
    if (object != nullptr)
        object->SetActive(bShow);
}

void UIShareNotice::Start() {
    // Show may have run before Start; its deadline is then set and the line must stay visible.
    if (m_fHideAt < 0.0f)
        ShowObject(false);
}

void UIShareNotice::Update() {
    if (m_fHideAt < 0.0f || Engine::Time::unscaledTime() < m_fHideAt)
        return;
    m_fHideAt = -1.0f;
    ShowObject(false);
}

} // namespace Tolvan
