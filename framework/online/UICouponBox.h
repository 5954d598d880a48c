#pragma once
// The online coupon popup: the code goes to the online coupon box, whose answer (never, without a
// back end) closes the popup or shows the error's message. The game stays paused while it is
// open. Main thread only.

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/online/OnlineFacades.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/UIPopupGlobal.h"

#include <string>

namespace Tolvan {

class UICouponBox : public UIPopupGlobal<UICouponBox> {
public:
    using UIPopupGlobal::Open;

    // Scene settings.
    Engine::Ref<Engine::UI::InputField> m_inputCoupon;
    Engine::Ref<Engine::UI::Button> m_btnInput;
    Engine::Ref<Engine::UI::Text> m_txtMessage;
    std::string m_szDefaultMsg;
    std::string m_szErrorCloud;
    std::string m_szErrorNotExist;
    std::string m_szErrorExpired;
    std::string m_szErrorRewarded;

    void Initialize(std::string newDefaultMsg, std::string newErrorCloud, std::string newErrorNotExist,
                    std::string newErrorExpired, std::string newErrorRewarded);
    void Open(const EventEx::On<>& onClose) override;
    void Close() override;
    void OnInputCoupon(const std::string& newNo);
    void OnClickInput();
    void OnCouponRewarded(const FirebaseCouponData& newCouponData);
    void OnCouponRewardFailed(const std::string& newID, FirebaseCouponBox::ERROR newError);
    // The message shown for an error.
    const std::string& MessageOf(FirebaseCouponBox::ERROR newError) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowMessage(const std::string& text);
    TimeManager::PauseHandler m_pauseHandler;
};

} // namespace Tolvan
