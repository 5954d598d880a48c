/*
 * Opens the leaderboard view on a click, signing the player in first if needed. The pending
 * request lives in one static state shared by all these buttons: SubscribeEvent stores it, the
 * sign-in answer is checked against the generation, and OnSignedInChanged uses it up.
 */
#include "framework/online/UIButtonLeaderboard.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/online/ButtonBinding.h"
#include "framework/online/UILeaderboardView.h"

namespace Tolvan {

namespace {

struct LeaderboardStatics {
    std::string reqPlatformID;
    bool subscribed = false;
    // Raised whenever a button is destroyed: an answer that captured 0 finds 1 and is ignored.
    int generation = 0; // a sign-in answer of an earlier subscription is dropped
};

LeaderboardStatics& LeaderboardState() {
    static LeaderboardStatics statics = [] {
        RegisterStaticReset([] { LeaderboardState() = LeaderboardStatics{}; });
        return LeaderboardStatics{};
    }();
    return statics;
}

} // namespace

const std::string& UIButtonLeaderboard::s_reqPlatformID() { return LeaderboardState().reqPlatformID; }

void UIButtonLeaderboard::Awake() {
    if (!m_button)
        m_button = GetComponent<Engine::UI::Button>();
    if (!m_button)
        DebugEmpty::LogErrorFormat("UIButtonLeaderboard.Awake() - no button on '{0}'", name());
}

void UIButtonLeaderboard::Start() { BindOnlyClick<&UIButtonLeaderboard::OnButtonClicked>(m_button.Get(), this); }

void UIButtonLeaderboard::OnDestroy() {
    // Clears every click listener on the button, including those added by other code.
    if (Engine::UI::Button* button = m_button.Get())
        button->onClick().RemoveAllListeners();
    LeaderboardStatics& state = LeaderboardState();
    state.subscribed = false;
    ++state.generation;
}

void UIButtonLeaderboard::OnButtonClicked() {
    // The framework keeps no platform ids of its own: the view picks the game's leaderboard.
    const std::string id;
    const std::shared_ptr<Platform::GameServices> game = UILeaderboardView::services();
    if (!game)
        return;
    if (game->isSignedIn()) {
        UILeaderboardView::RequestOpen(id);
        return;
    }
    // Must come before SignIn, which might answer within the call; OnSignedInChanged ignores an
    // answer with no pending request.
    SubscribeEvent(id);
    const int generation = LeaderboardState().generation;
    // Captures only the number, not the button, so the answer may arrive after the button is gone.
    // A second click keeps the same generation; the first answer then uses up the request and the
    // next finds none.
    game->SignIn([generation](bool signedIn) {
        if (LeaderboardState().generation == generation)
            OnSignedInChanged(signedIn);
    });
}

void UIButtonLeaderboard::SubscribeEvent(const std::string& szPlatformID) {
    LeaderboardStatics& state = LeaderboardState();
    state.reqPlatformID = szPlatformID;
    state.subscribed = true;
}

void UIButtonLeaderboard::OnSignedInChanged(bool isSignedIn) {
    LeaderboardStatics& state = LeaderboardState();
    if (!state.subscribed)
        return;
    // Cleared before opening and also after a failed sign-in, so one request opens the view at
    // most once.
    state.subscribed = false;
    if (isSignedIn)
        UILeaderboardView::RequestOpen(state.reqPlatformID);
}

} // namespace Tolvan
