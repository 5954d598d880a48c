/*
 * Passes the texts and close callback to the popup base, then writes the labels after the base has
 * opened, so a reused box shows the latest texts.
 */
#include "framework/ui/UIPopupOk.h"

#include <utility>

namespace Tolvan {

UIPopupOk* UIPopupOk::RequestOpen(std::string argTitle, std::string argMessage, const EventEx::On<>& argClickClose) {
    return UIPopupGlobal::RequestOpen(Info{std::move(argTitle), std::move(argMessage)}, argClickClose);
}

UIPopupOk* UIPopupOk::Open(const Info& info, const EventEx::On<>& onClose) {
    UIPopupGlobal::Open(info, onClose);
    ShowPopupTexts(m_txtTitle, m_txtMessage, info.title(), info.message());
    return this;
}

void UIPopupOk::Start() { CloseSilently(); }

} // namespace Tolvan
