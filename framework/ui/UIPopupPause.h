#pragma once
// The pause popup: it holds a pause of its own while open (beside the base popup's optional
// one), opens by itself when the application comes back after a long absence (the time manager's
// time-out), and goes away silently after a full-screen advertisement, which paused the game
// itself and must not leave this popup's pause behind. Main thread only.

#include "framework/events/EventEx.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/UIPopupBase.h"

namespace Tolvan {

class UIPopupPause : public UIPopupBase {
public:
    using UIPopupBase::Open;

    // Raised when a full-screen advertisement (a rewarded video or an interstitial) has closed.
    // The ad manager raises it (NotifyFullScreenAdClosed); every pause popup closes silently.
    static EventEx::Type<>& onFullScreenAdClosed();
    static void NotifyFullScreenAdClosed() { onFullScreenAdClosed().Call(); }

    // Takes its own pause, then opens.
    void Open(const EventEx::On<>& onClose) override;
    // Releases its own pause, then closes (with or without a sound).
    void Close() override;
    void CloseSilently() override;

    // The application came back after a long absence: open.
    virtual void OnTimeOut();
    // A full-screen advertisement closed: close without a sound.
    void OnClosedRewardVideo();

    // Whether this popup's own pause is held.
    bool isHoldingPause() const { return m_pausePopupHandler.isRequested(); }

protected:
    // Starts hidden and follows the time-out and the advertisements.
    void Start() override;
    void OnDestroy() override;

private:
    // The pause this popup holds while open, apart from the base popup's m_pauseHandler.
    TimeManager::PauseHandler m_pausePopupHandler;
};

} // namespace Tolvan
