#pragma once
// The store-review prompt: every m_iRepeatInterval-th request asks the player (a yes/no box, or
// another part's own prompt through onRequestStoreReview); yes opens the review page and the
// prompt never comes again. An empty review address disables it. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include <string>

namespace Tolvan {

class UIRequestReview : public CachedBehaviour {
public:
    static constexpr const char* PREFS_KEY_REVIEW = "PREFS_KEY_REVIEW";

    // Handlers called with OnClickReview in place of the yes/no box.
    static EventEx::Type<EventEx::On<>>& onRequestStoreReview();

    // Scene settings, copied to the statics before the component's first frame.
    std::string m_szUrlAppStore;
    std::string m_szUrlGooglePlay;
    int m_iRepeatInterval = 5;
    std::string m_szReviewTitle = "Did you enjoy the game?";
    std::string m_szReviewMessage = "Please rate the game";

    static const std::string& MARKET_URL();
    static int s_iCurrentCheckCount();
    static int s_iRepeatInterval();

    // Counts one request and asks at the interval (see the header comment).
    static void RequestStoreReview();
    // Opens the review page and remembers (protected store) that the player went there.
    static void OnClickReview();

protected:
    void Start() override;
};

} // namespace Tolvan
