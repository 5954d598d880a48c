#pragma once
// A named popup with a title, a message and one button; the button closes it and then runs the
// callback given with the texts. Main thread only.

#include "framework/ui/UIHandleButton.h"
#include "framework/ui/UIPopup.h"

#include <functional>
#include <memory>
#include <string>

namespace Tolvan {

class UIPopupSingle : public UIPopup {
public:
    // The button and its label (scene settings).
    UIHandleButton m_uiButton;

    // CreatePopup with the button text "OK".
    static UIPopupSingle* CreatePopup(const std::shared_ptr<const Engine::Template>& templ, Engine::Transform* parent,
                                      const std::string& popupName, const std::string& title,
                                      const std::string& message, std::function<void()> onClickOk);
    // InitPopup<UIPopupSingle>, then the texts and the callback; nullptr when no popup resulted.
    static UIPopupSingle* CreatePopup(const std::shared_ptr<const Engine::Template>& templ, Engine::Transform* parent,
                                      const std::string& popupName, const std::string& title,
                                      const std::string& message, const std::string& btnOkText,
                                      std::function<void()> onClickOk);
    // The same with the template found by its resource path.
    static UIPopupSingle* CreatePopup(std::string_view templatePath, Engine::Transform* parent,
                                      const std::string& popupName, const std::string& title,
                                      const std::string& message, const std::string& btnOkText,
                                      std::function<void()> onClickOk);

    // Sets the texts; a click then closes the popup and runs `callback`. Replaces an earlier
    // callback, so a reused popup runs only the latest caller's.
    void InitPopupSingle(const std::string& szTitle, const std::string& szMessage, const std::string& szButton,
                         std::function<void()> callback);
    // ClosePopup() (which also clears the texts and the button's actions), then the callback.
    void OnClickOK(const std::function<void()>& onClickOk);
    // Clears the title, the message and the button.
    void Clear() override;

private:
    static UIPopupSingle* Fill(UIPopupSingle* popup, const std::string& title, const std::string& message,
                               const std::string& btnOkText, std::function<void()> onClickOk);
};

} // namespace Tolvan
