/*
 * Keeps both answers' callbacks from the opening and installs one as the close callback at the
 * click; the yes callback travels inside Info, the no callback in the base's close-callback
 * argument.
 */
#include "framework/ui/UIPopupYesNo.h"

#include <utility>

namespace Tolvan {

UIPopupYesNo* UIPopupYesNo::RequestOpen(std::string argTitle, std::string argMessage, const EventEx::On<>& argClickYes,
                                        const EventEx::On<>& argClickNo) {
    return UIPopupGlobal::RequestOpen(Info{std::move(argTitle), std::move(argMessage), argClickYes}, argClickNo);
}

UIPopupYesNo* UIPopupYesNo::Open(const Info& info, const EventEx::On<>& onNo) {
    // Passing onNo here would make the back key answer no.
    UIPopupBase::Open(EventEx::On<>());
    ShowPopupTexts(m_txtTitle, m_txtMessage, info.title(), info.message());
    m_onYes = info.onYes();
    m_onNo = onNo;
    return this;
}

void UIPopupYesNo::OnClickYes() { CloseWith(m_onYes); }

void UIPopupYesNo::OnClickNo() { CloseWith(m_onNo); }

void UIPopupYesNo::CloseWith(const EventEx::On<>& callback) {
    // Set before the request, since without a close delay the box closes at once.
    m_onClose.Set(callback);
    ReqClose();
}

void UIPopupYesNo::Start() { CloseSilently(); }

} // namespace Tolvan
