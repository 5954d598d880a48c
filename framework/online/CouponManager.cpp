/*
 * Redeems coupon codes through static state, so callers need no manager instance. Awake installs a
 * delivery function that leads to the live manager's ProcessRewardCoupon, and ReqUseCoupon checks
 * the code, calls that function, records the use and raises one event. Nothing is recorded unless
 * the delivery returned true.
 */
#include "framework/online/CouponManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/persistence/SecurePrefs.h"

namespace Tolvan {

namespace {

struct CouponStatics {
    EventEx::Type<std::string, CouponManager::ERROR> onCouponFailed;
    EventEx::Type<std::string, std::shared_ptr<InCouponData>> onCouponRewarded;
    std::function<bool(const InCouponData&)> reward;
    Engine::Ref<CouponManager> owner; // the manager whose delivery `reward` is
};

// The reset action is registered on first use and itself calls CouponState, so it must not run
// before this initialisation has finished. It drops listeners, delivery and owner together.
CouponStatics& CouponState() {
    static CouponStatics statics = [] {
        RegisterStaticReset([] { CouponState() = CouponStatics{}; });
        return CouponStatics{};
    }();
    return statics;
}

// These texts are the stored record of use: row 7 is "COUPON_ID_7". Changing a prefix would make
// used coupons redeemable again.
std::string UsedRowKey(int key) { return CouponManager::KEY_USED_COUPON_PREFIX + std::to_string(key); }
std::string UsedGroupKey(int group) { return CouponManager::KEY_USED_GROUP_PREFIX + std::to_string(group); }

} // namespace

EventEx::Type<std::string, CouponManager::ERROR>& CouponManager::onCouponFailed() { return CouponState().onCouponFailed; }
EventEx::Type<std::string, std::shared_ptr<InCouponData>>& CouponManager::onCouponRewarded() {
    return CouponState().onCouponRewarded;
}
std::function<bool(const InCouponData&)>& CouponManager::funcRewardCoupon() { return CouponState().reward; }

// A later manager replaces an earlier one. The delivery holds a Ref and looks the manager up on
// each call, so a manager that is gone means false, not a call on a dead object.
void CouponManager::Awake() {
    CouponStatics& state = CouponState();
    state.owner = this;
    state.reward = [self = Engine::Ref<CouponManager>(this)](const InCouponData& row) {
        CouponManager* live = self.Get();
        return live != nullptr && live->ProcessRewardCoupon(row);
    };
}

void CouponManager::OnDestroy() {
    CouponStatics& state = CouponState();
    // Only the current owner may unbind; an older manager destroyed after a newer one awoke must
    // leave the newer delivery in place.
    if (state.owner.Get() == this) {
        state.reward = nullptr;
        state.owner = nullptr;
    }
}

void CouponManager::ReqUseCoupon(const std::string& argCoupon) {
    CouponStatics& state = CouponState();
    const std::shared_ptr<InCouponData> row = InCouponData::GetValidCoupon(argCoupon);
    if (!row) {
        state.onCouponFailed.Call(argCoupon, ERROR::NOT_EXIST);
        return;
    }
    if (SecurePrefs::GetBool(UsedRowKey(row->Key))) {
        state.onCouponFailed.Call(argCoupon, ERROR::REWARDED);
        return;
    }
    // Group 0 means the row belongs to no group, so such rows never block one another.
    if (row->Group != 0 && SecurePrefs::GetBool(UsedGroupKey(row->Group))) {
        state.onCouponFailed.Call(argCoupon, ERROR::REWARDED_GROUP);
        return;
    }
    // The reward comes before the marks, so a refused delivery leaves the coupon usable.
    if (!state.reward || !state.reward(*row)) {
        state.onCouponFailed.Call(argCoupon, ERROR::NOT_INITIALIZED);
        return;
    }
    // Both marks are set before the event, so a listener that tries the same code again already
    // gets REWARDED.
    SecurePrefs::SetBool(UsedRowKey(row->Key), true);
    if (row->Group != 0)
        SecurePrefs::SetBool(UsedGroupKey(row->Group), true);
    state.onCouponRewarded.Call(argCoupon, row);
}

} // namespace Tolvan
