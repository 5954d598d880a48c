/*
 * Connects a code entry popup to the coupon events. Ending the edit or pressing OK sends the text
 * to CouponManager, and the result comes back through events that Start subscribes to and
 * OnDestroy removes. A failure turns into a message identifier on the label, and a reward from
 * either source asks the popup to close.
 */
#include "framework/online/UICoupon.h"

#include "framework/diagnostics/DebugEmpty.h"
#include "framework/ui/TextEx.h"

namespace Tolvan {

namespace {
// These builders serve both Add and Delete, so that the removal names the same method and popup as
// the subscription.
EventEx::On<std::string, CouponManager::ERROR> FailedHandler(UICoupon* popup) {
    return EventEx::Bind<&UICoupon::OnCouponFailed>(popup);
}
EventEx::On<std::string, std::shared_ptr<InCouponData>> RewardedHandler(UICoupon* popup) {
    return EventEx::Bind<&UICoupon::OnCouponRewarded>(popup);
}
EventEx::On<FirebaseCouponData> OnlineRewardedHandler(UICoupon* popup) {
    return EventEx::Bind<&UICoupon::OnFirebaseCouponRewarded>(popup);
}
} // namespace

void UICoupon::Start() {
    UIPopupGlobal::Start();
    CouponManager::onCouponFailed().Add(FailedHandler(this));
    CouponManager::onCouponRewarded().Add(RewardedHandler(this));
    FirebaseCouponBox::onFirebaseCouponRewarded().Add(OnlineRewardedHandler(this));
    if (Engine::UI::InputField* input = m_inputCoupon.Get()) {
        input->onEndEdit().RemoveAllListeners();
        // The listener holds a Ref and looks the popup up at each call, so an event that comes
        // after the popup is gone does nothing.
        input->onEndEdit().AddListener([self = Engine::Ref<UICoupon>(this)](const std::string& text) {
            if (UICoupon* live = self.Get())
                live->OnInputCoupon(text);
        });
        input->onValueChanged().AddListener([self = Engine::Ref<UICoupon>(this)](const std::string& text) {
            if (UICoupon* live = self.Get())
                live->OnCouponInputChanged(text);
        });
    }
    // The popup closes itself only after subscribing, so it is ready for events before its first
    // Open.
    CloseSilently();
}

void UICoupon::OnDestroy() {
    CouponManager::onCouponFailed().Delete(FailedHandler(this));
    CouponManager::onCouponRewarded().Delete(RewardedHandler(this));
    FirebaseCouponBox::onFirebaseCouponRewarded().Delete(OnlineRewardedHandler(this));
    UIPopupGlobal::OnDestroy();
}

void UICoupon::Open(const EventEx::On<>& onClose) {
    UIPopupGlobal::Open(onClose);
    // Text and message from the previous use are wiped here, since closing does not clear them.
    SetMessage("");
    if (Engine::UI::InputField* input = m_inputCoupon.Get())
        input->text("");
}

void UICoupon::SetMessage(const std::string& argMessage) {
    Engine::UI::Text* label = m_txtErrorMsg.Get();
    if (label == nullptr)
        return;
    // An empty string is not a text identifier, so it clears the label instead of going through
    // localisation.
    if (argMessage.empty())
        TextEx::ClearText(*label);
    else
        TextEx::SetLocalizedText(*label, argMessage);
}

void UICoupon::OnInputCoupon(const std::string& argCoupon) {
    DebugEmpty::LogFormat("OnInputCoupon({0})", argCoupon);
    CouponManager::ReqUseCoupon(argCoupon);
}

void UICoupon::OnClickOk() {
    const Engine::UI::InputField* input = m_inputCoupon.Get();
    // Without an input field an empty code is sent, and the answer is left to the manager.
    const std::string code = input != nullptr ? input->text() : std::string();
    DebugEmpty::LogFormat("OnClickOk() - code = {0}", code);
    OnInputCoupon(code);
}

// The first change to the code removes the error about the previous one.
void UICoupon::OnCouponInputChanged(const std::string&) { SetMessage(""); }

const char* UICoupon::MessageOf(CouponManager::ERROR argError) {
    switch (argError) {
    case CouponManager::ERROR::NOT_EXIST:
        return "TXT_COUPON_ERROR_WRONG_CODE";
    case CouponManager::ERROR::REWARDED:
        return "TXT_COUPON_ERROR_ALREADY_USED_COUPON";
    case CouponManager::ERROR::REWARDED_GROUP:
        return "TXT_COUPON_ERROR_ALREADY_USED_GROUP";
    // Every error without a case of its own shows the not-initialized text.
    default:
        return "TXT_COUPON_ERROR_NOT_INITIALIZED";
    }
}

void UICoupon::OnCouponFailed(const std::string&, CouponManager::ERROR argError) { SetMessage(MessageOf(argError)); }

// The coupon's identity is not compared with what was typed, so any reward raised while the popup
// listens asks it to close.
void UICoupon::OnCouponRewarded(const std::string&, const std::shared_ptr<InCouponData>&) { ReqClose(); }

void UICoupon::OnFirebaseCouponRewarded(const FirebaseCouponData&) { ReqClose(); }

} // namespace Tolvan
