#pragma once
// The in-game coupon popup: the player types a code, the coupon manager answers; a failure shows
// its message and the popup stays open, a reward closes it. Main thread only.

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/online/CouponManager.h"
#include "framework/online/OnlineFacades.h"
#include "framework/ui/UIPopupGlobal.h"

#include <string>

namespace Tolvan {

class UICoupon : public UIPopupGlobal<UICoupon> {
public:
    using UIPopupGlobal::Open;

    // Scene settings.
    Engine::Ref<Engine::UI::Text> m_txtErrorMsg;
    Engine::Ref<Engine::UI::InputField> m_inputCoupon;

    // Opens with an empty message and input.
    void Open(const EventEx::On<>& onClose) override;
    // Clears the label for an empty message, else shows it as a text identifier.
    void SetMessage(const std::string& argMessage);
    void OnInputCoupon(const std::string& argCoupon);
    void OnClickOk();
    void OnCouponInputChanged(const std::string& argInput);
    void OnCouponFailed(const std::string& argCouponID, CouponManager::ERROR argError);
    void OnCouponRewarded(const std::string& argCouponID, const std::shared_ptr<InCouponData>& argCoupon);
    void OnFirebaseCouponRewarded(const FirebaseCouponData& argCoupon);

    // The message identifier of an error.
    static const char* MessageOf(CouponManager::ERROR argError);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Tolvan
