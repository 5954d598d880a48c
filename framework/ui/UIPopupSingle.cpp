/*
 * Creates a named popup, fills it and runs the caller's callback after the close. The CreatePopup
 * overloads differ in how the template is given and whether the button text is; they end in Fill,
 * which passes a missing popup through as nullptr. InitPopupSingle binds a closure holding the
 * callback to the button, and a click goes through it to OnClickOK.
 */
#include "framework/ui/UIPopupSingle.h"

#include <utility>

namespace Tolvan {

UIPopupSingle* UIPopupSingle::CreatePopup(const std::shared_ptr<const Engine::Template>& templ,
                                          Engine::Transform* parent, const std::string& popupName,
                                          const std::string& title, const std::string& message,
                                          std::function<void()> onClickOk) {
    return CreatePopup(templ, parent, popupName, title, message, "OK", std::move(onClickOk));
}

UIPopupSingle* UIPopupSingle::CreatePopup(const std::shared_ptr<const Engine::Template>& templ,
                                          Engine::Transform* parent, const std::string& popupName,
                                          const std::string& title, const std::string& message,
                                          const std::string& btnOkText, std::function<void()> onClickOk) {
    // InitPopup takes the name before the parent, the reverse of CreatePopup's own order.
    return Fill(InitPopup<UIPopupSingle>(templ, popupName, parent), title, message, btnOkText, std::move(onClickOk));
}

UIPopupSingle* UIPopupSingle::CreatePopup(std::string_view templatePath, Engine::Transform* parent,
                                          const std::string& popupName, const std::string& title,
                                          const std::string& message, const std::string& btnOkText,
                                          std::function<void()> onClickOk) {
    return Fill(InitPopup<UIPopupSingle>(templatePath, popupName, parent), title, message, btnOkText,
                std::move(onClickOk));
}

UIPopupSingle* UIPopupSingle::Fill(UIPopupSingle* popup, const std::string& title, const std::string& message,
                                   const std::string& btnOkText, std::function<void()> onClickOk) {
    if (popup != nullptr)
        popup->InitPopupSingle(title, message, btnOkText, std::move(onClickOk));
    return popup;
}

void UIPopupSingle::InitPopupSingle(const std::string& szTitle, const std::string& szMessage,
                                    const std::string& szButton, std::function<void()> callback) {
    m_uiPopup.InitUIHandle(szTitle, szMessage);
    // Filling the popup twice with no close between must leave one click action, the latest.
    if (Engine::UI::Button* button = m_uiButton.m_btnOK.Get())
        button->onClick().RemoveAllListeners();
    // The closure looks the popup up through this Ref at click time and does nothing when it is
    // gone, instead of relying on a raw pointer.
    const Engine::Ref<UIPopupSingle> self(this);
    m_uiButton.InitUIHandle(szButton, [self, callback = std::move(callback)] {
        if (UIPopupSingle* popup = self.Get())
            popup->OnClickOK(callback);
    });
}

void UIPopupSingle::OnClickOK(const std::function<void()>& onClickOk) {
    // ClosePopup clears the button's actions, this closure among them: keep the callback.
    const std::function<void()> callback = onClickOk;
    ClosePopup();
    // Runs after the close because the callback may fill this same popup again; closing afterwards
    // would wipe the new texts and button action.
    if (callback)
        callback();
}

// The title and message are left to the base; the button belongs to this class and needs its own
// clearing.
void UIPopupSingle::Clear() {
    UIPopup::Clear();
    m_uiButton.ClearUIHandle();
}

} // namespace Tolvan
