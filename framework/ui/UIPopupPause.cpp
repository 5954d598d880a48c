/*
 * Ties the popup's own pause to its opening and closing: Open takes it before the base opens, both
 * closes and OnDestroy release it, and two shared events drive the popup between Start and
 * OnDestroy.
 */
#include "framework/ui/UIPopupPause.h"

#include "framework/ui/UIStatic.h"

namespace Tolvan {

EventEx::Type<>& UIPopupPause::onFullScreenAdClosed() { return UIStatic<UIPopupPause, EventEx::Type<>>(); }

void UIPopupPause::Open(const EventEx::On<>& onClose) {
    m_pausePopupHandler.Pause();
    UIPopupBase::Open(onClose);
}

void UIPopupPause::Close() {
    m_pausePopupHandler.Resume();
    UIPopupBase::Close();
}

void UIPopupPause::CloseSilently() {
    m_pausePopupHandler.Resume();
    UIPopupBase::CloseSilently();
}

void UIPopupPause::OnTimeOut() { Open(); }

void UIPopupPause::OnClosedRewardVideo() { CloseSilently(); }

void UIPopupPause::Start() {
    UIPopupBase::Start();
    CloseSilently();
    TimeManager::onTimeOut().Add(EventEx::Bind<&UIPopupPause::OnTimeOut>(this));
    onFullScreenAdClosed().Add(EventEx::Bind<&UIPopupPause::OnClosedRewardVideo>(this));
}

void UIPopupPause::OnDestroy() {
    TimeManager::onTimeOut().Delete(EventEx::Bind<&UIPopupPause::OnTimeOut>(this));
    onFullScreenAdClosed().Delete(EventEx::Bind<&UIPopupPause::OnClosedRewardVideo>(this));
    // An open popup can be destroyed without a close, so its pause is released here too.
    m_pausePopupHandler.Resume();
    UIPopupBase::OnDestroy();
}

} // namespace Tolvan
