/*
 * Keeps the events and the initialized flag behind the facades' static accessors in one shared
 * object. Facades() creates it on first use, and the accessors hand out references into it. A
 * static reset assigns a fresh state to the same object, so the event members keep their
 * addresses.
 */
#include "framework/online/OnlineFacades.h"

#include "framework/behaviour/StaticReset.h"

namespace Tolvan {

namespace {

// The facades' events and value, back to their first state with the behaviour statics.
struct FacadeStatics {
    // Held by pointer, so a reset replaces the value itself. A reference taken from
    // isInitialized() earlier must not be kept across a reset, as its object may be gone.
    std::shared_ptr<ObservableType::ObBool> isInitialized = std::make_shared<ObservableType::ObBool>(false);
    EventEx::Type<> onInvalidClientVersion;
    EventEx::Type<> onBlackListUser;
    EventEx::Type<> onInvalidBuild;
    EventEx::Type<std::vector<FirebaseNoticeData>> onFirebaseNoticeList;
    EventEx::Type<std::vector<FirebaseMailData>> onFirebaseMailList;
    EventEx::Type<std::vector<FirebaseMailData>> onUserMailList;
    EventEx::Type<FirebaseMailData> onReceivedMail;
    EventEx::Type<FirebaseCouponData> onFirebaseCouponRewarded;
    EventEx::Type<std::string, FirebaseCouponBox::ERROR> onCouponFailed;
};

FacadeStatics& Facades() {
    // The initializer runs once, so the reset is registered once. The callback must not run during
    // registration: it would enter Facades() again while the static is still being initialized.
    static FacadeStatics statics = [] {
        RegisterStaticReset([] { Facades() = FacadeStatics{}; });
        return FacadeStatics{};
    }();
    return statics;
}

} // namespace

ObservableType::ObBool& FirebaseConfig::isInitialized() { return *Facades().isInitialized; }
EventEx::Type<>& FirebaseConfig::onInvalidClientVersion() { return Facades().onInvalidClientVersion; }
EventEx::Type<>& FirebaseConfig::onBlackListUser() { return Facades().onBlackListUser; }
EventEx::Type<>& FirebaseConfig::onInvalidBuild() { return Facades().onInvalidBuild; }
EventEx::Type<std::vector<FirebaseNoticeData>>& FirebaseConfig::onFirebaseNoticeList() {
    return Facades().onFirebaseNoticeList;
}
EventEx::Type<std::vector<FirebaseMailData>>& FirebaseMailBox::onFirebaseMailList() { return Facades().onFirebaseMailList; }
EventEx::Type<std::vector<FirebaseMailData>>& FirebaseCloudMailBox::onUserMailList() { return Facades().onUserMailList; }
EventEx::Type<FirebaseMailData>& FirebaseCloudMailBox::onReceivedMail() { return Facades().onReceivedMail; }
EventEx::Type<FirebaseCouponData>& FirebaseCouponBox::onFirebaseCouponRewarded() {
    return Facades().onFirebaseCouponRewarded;
}
EventEx::Type<std::string, FirebaseCouponBox::ERROR>& FirebaseCouponBox::onCouponFailed() {
    return Facades().onCouponFailed;
}

} // namespace Tolvan
