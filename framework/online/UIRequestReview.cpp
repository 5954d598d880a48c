/*
 * Counts requests for a store review and, at the interval, asks the player through a registered
 * handler or a yes/no box. The state sits in one static struct: Start copies the scene settings
 * into it, and until then its empty address makes requests return uncounted. OnClickReview, passed
 * on as the answer, opens the page and stores the flag that stops later requests.
 */
#include "framework/online/UIRequestReview.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/online/AddressOpening.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/ui/UIPopupYesNo.h"

namespace Tolvan {

namespace {

struct ReviewStatics {
    EventEx::Type<EventEx::On<>> onRequestStoreReview;
    std::string marketUrl;
    int checkCount = 0;
    int repeatInterval = 5;
    std::string title = "Did you enjoy the game?";
    std::string message = "Please rate the game";
};

ReviewStatics& ReviewState() {
    static ReviewStatics statics = [] {
        // Runs once, on first use. The registered reset calls ReviewState() only when it is run
        // later, not while this static is still being built.
        RegisterStaticReset([] { ReviewState() = ReviewStatics{}; });
        return ReviewStatics{};
    }();
    return statics;
}

} // namespace

EventEx::Type<EventEx::On<>>& UIRequestReview::onRequestStoreReview() { return ReviewState().onRequestStoreReview; }
const std::string& UIRequestReview::MARKET_URL() { return ReviewState().marketUrl; }
int UIRequestReview::s_iCurrentCheckCount() { return ReviewState().checkCount; }
int UIRequestReview::s_iRepeatInterval() { return ReviewState().repeatInterval; }

void UIRequestReview::Start() {
    ReviewStatics& state = ReviewState();
    state.marketUrl = m_szUrlGooglePlay;
    state.repeatInterval = m_iRepeatInterval;
    state.title = m_szReviewTitle;
    state.message = m_szReviewMessage;
}

void UIRequestReview::RequestStoreReview() {
    ReviewStatics& state = ReviewState();
    if (state.marketUrl.empty() || SecurePrefs::GetBool(PREFS_KEY_REVIEW))
        return;
    // With an interval of 5, four calls return here and the fifth clears the count and asks; 1 or
    // less asks on each call.
    if (++state.checkCount < state.repeatInterval)
        return;
    state.checkCount = 0;
    const EventEx::On<> review(&UIRequestReview::OnClickReview);
    if (!state.onRequestStoreReview.isEmpty()) {
        state.onRequestStoreReview.Call(review);
        return;
    }
    UIPopupYesNo::RequestOpen(state.title, state.message, review, {});
}

void UIRequestReview::OnClickReview() {
    OpenPlayerAddress(ReviewState().marketUrl, "UIRequestReview.OnClickReview()");
    SecurePrefs::SetBool(PREFS_KEY_REVIEW, true);
}

} // namespace Tolvan
