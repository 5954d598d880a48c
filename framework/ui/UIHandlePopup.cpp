/*
 * Binds the title and message labels through ShowPopupTexts and empties them through TextEx, where
 * ClearUIHandle passes over a label that is missing.
 */
#include "framework/ui/UIHandlePopup.h"

#include "framework/ui/TextEx.h"
#include "framework/ui/UIPopupTexts.h"

namespace Tolvan {

void UIHandlePopup::InitUIHandle(const std::string& szTitle, const std::string& szMessage) const {
    ShowPopupTexts(m_txtTitle, m_txtMessage, szTitle, szMessage);
}

void UIHandlePopup::ClearUIHandle() const {
    for (const auto* label : {&m_txtTitle, &m_txtMessage})
        if (Engine::UI::Text* text = label->Get())
            TextEx::ClearText(*text);
}

} // namespace Tolvan
