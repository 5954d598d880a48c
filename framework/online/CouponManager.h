#pragma once
// In-game coupons: a code typed by the player is matched against the coupon table and, once per
// row and once per group, rewarded through the game's ProcessRewardCoupon. The rows and groups
// already used are kept in the protected preference store. Results arrive as events.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"
#include "framework/online/InCouponData.h"

#include <functional>
#include <memory>
#include <string>

namespace Tolvan {

class CouponManager : public CachedBehaviour {
public:
    enum class ERROR : std::int32_t { NOT_INITIALIZED = 0, NOT_EXIST = 1, EXPIRED = 2, REWARDED = 3, REWARDED_GROUP = 4 };
    // Protected-store keys of a used row and a used group.
    static constexpr const char* KEY_USED_COUPON_PREFIX = "COUPON_ID_";
    static constexpr const char* KEY_USED_GROUP_PREFIX = "COUPON_GROUP_";

    static EventEx::Type<std::string, ERROR>& onCouponFailed();
    static EventEx::Type<std::string, std::shared_ptr<InCouponData>>& onCouponRewarded();
    // The reward delivery of the live manager (empty without one).
    static std::function<bool(const InCouponData&)>& funcRewardCoupon();

    // Looks the code up and rewards it: onCouponRewarded, or onCouponFailed with NOT_EXIST (no
    // row accepts it), REWARDED (that row was used), REWARDED_GROUP (its group was used) or
    // NOT_INITIALIZED (no manager, or the reward was refused).
    static void ReqUseCoupon(const std::string& argCoupon);

protected:
    // The game's reward delivery; true when the reward was given.
    virtual bool ProcessRewardCoupon(const InCouponData& argCouponData) = 0;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Tolvan
