#pragma once
// The two-button message box: a title, a message, and yes and no buttons bound to OnClickYes and
// OnClickNo. Each button's callback runs when the box has closed through it; closing the box any
// other way (back key, RequestClose) runs neither. It starts hidden. Main thread only.

#include "framework/ui/UIPopupGlobal.h"
#include "framework/ui/UIPopupTexts.h"

#include <string>

namespace Tolvan {

// What a yes/no box shows, and what its yes button runs.
struct UIPopupYesNoInfo {
    std::string m_szTitle;
    std::string m_szMessage;
    EventEx::On<> m_onYes;

    const std::string& title() const { return m_szTitle; }
    const std::string& message() const { return m_szMessage; }
    const EventEx::On<>& onYes() const { return m_onYes; }
};

class UIPopupYesNo : public UIPopupGlobal<UIPopupYesNo, UIPopupYesNoInfo> {
public:
    using Info = UIPopupYesNoInfo;
    using UIPopupGlobal::Open;

    // The title and message labels (scene settings); either may be missing.
    Engine::Ref<Engine::UI::Text> m_txtTitle;
    Engine::Ref<Engine::UI::Text> m_txtMessage;

    // Opens the live box; answers it (transient), or nullptr when there is none.
    static UIPopupYesNo* RequestOpen(std::string argTitle, std::string argMessage, const EventEx::On<>& argClickYes,
                                     const EventEx::On<>& argClickNo);

    // Opens with no close callback, writes the texts and keeps the two button callbacks.
    UIPopupYesNo* Open(const Info& info, const EventEx::On<>& onNo) override;

    // The buttons: the button's callback becomes the close callback, then the box closes (after
    // the close delay when there is one).
    void OnClickYes();
    void OnClickNo();

protected:
    // Every message box starts hidden.
    void Start() override;

private:
    void CloseWith(const EventEx::On<>& callback);

    EventEx::On<> m_onYes;
    EventEx::On<> m_onNo;
};

} // namespace Tolvan
