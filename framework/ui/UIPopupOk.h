#pragma once
// The one-button message box: a title, a message and a button bound to one of the popup's close
// operations. The callback given at opening runs when the box closes, whatever closes it. It
// starts hidden. Main thread only.

#include "framework/ui/UIPopupGlobal.h"
#include "framework/ui/UIPopupTexts.h"

#include <string>

namespace Tolvan {

// What an OK box shows.
struct UIPopupOkInfo {
    std::string m_szTitle;
    std::string m_szMessage;

    const std::string& title() const { return m_szTitle; }
    const std::string& message() const { return m_szMessage; }
};

class UIPopupOk : public UIPopupGlobal<UIPopupOk, UIPopupOkInfo> {
public:
    using Info = UIPopupOkInfo;
    using UIPopupGlobal::Open;

    // The title and message labels (scene settings); either may be missing.
    Engine::Ref<Engine::UI::Text> m_txtTitle;
    Engine::Ref<Engine::UI::Text> m_txtMessage;

    // Opens the live box with the texts and the close callback; answers it (transient), or
    // nullptr when there is none.
    static UIPopupOk* RequestOpen(std::string argTitle, std::string argMessage,
                                  const EventEx::On<>& argClickClose = {});

    // Opens, then writes the texts into the labels that exist.
    UIPopupOk* Open(const Info& info, const EventEx::On<>& onClose) override;

protected:
    // Every message box starts hidden.
    void Start() override;
};

} // namespace Tolvan
