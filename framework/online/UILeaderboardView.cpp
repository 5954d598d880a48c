/*
 * Shows a page of scores and the player's own entry in a panel, loaded asynchronously from the
 * bound game services. Open resets the labels and starts a load, and OnScores fills them when the
 * answer arrives. The counter m_iRequest ties the two together: Open and Close both raise it, so
 * only the answer to the newest open request is drawn.
 */
#include "framework/online/UILeaderboardView.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/ui/StringLocalizer.h"

#include <cstdio>

namespace Tolvan {

namespace {

// Held weakly, so binding does not keep the services alive; services() gives null once their owner
// has released them.
std::weak_ptr<Platform::GameServices>& BoundServices() {
    static std::weak_ptr<Platform::GameServices> services;
    return services;
}

void SetLabel(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (Engine::UI::Text* live = label.Get())
        live->text(text);
}

} // namespace

void UILeaderboardView::services(std::weak_ptr<Platform::GameServices> services) { BoundServices() = std::move(services); }
std::shared_ptr<Platform::GameServices> UILeaderboardView::services() { return BoundServices().lock(); }

bool UILeaderboardView::RequestOpen(const std::string& szPlatformID) {
    UILeaderboardView* view = currentInstance();
    // False tells the caller that nothing was opened, because there is no view or no services.
    if (view == nullptr || !services())
        return false;
    view->Open(szPlatformID);
    return true;
}

void UILeaderboardView::Start() {
    // Open may have run before Start, and in that case the panel must stay visible.
    if (Engine::SceneObject* panel = m_objPanel.Get(); panel != nullptr && !isOpened())
        panel->SetActive(false);
}

bool UILeaderboardView::isOpened() const {
    const Engine::SceneObject* panel = m_objPanel.Get();
    // A panel left active in the scene does not count as opened until a request has been made.
    return panel != nullptr && panel->activeSelf() && m_iRequest > 0;
}

void UILeaderboardView::Open(const std::string& szPlatformID) {
    const std::shared_ptr<Platform::GameServices> game = services();
    if (!game)
        return;
    if (Engine::SceneObject* panel = m_objPanel.Get())
        panel->SetActive(true);
    SetLabel(m_txtRows, "");
    SetLabel(m_txtPlayer, "");
    SetLabel(m_txtStatus, StringLocalizer::GetLocalizedString(TXT_LOADING));
    // The loading text and the new number are in place before the call, so even an answer given
    // during LoadScores is accepted and not overwritten. For example, if load 1 is followed by
    // Close, the counter is 2 and answer 1 is dropped.
    const int request = ++m_iRequest;
    game->LoadScores(szPlatformID.empty() ? DEFAULT_LEADERBOARD : szPlatformID, TOP_COUNT,
                     [self = Engine::Ref<UILeaderboardView>(this), request](bool success,
                                                                            const Platform::LeaderboardPage& page) {
                         UILeaderboardView* live = self.Get();
                         if (live != nullptr && live->m_iRequest == request)
                             live->OnScores(success, page);
                     });
}

void UILeaderboardView::Close() {
    ++m_iRequest; // an answer still under way is dropped
    if (Engine::SceneObject* panel = m_objPanel.Get())
        panel->SetActive(false);
}

std::string UILeaderboardView::FormatEntry(const Platform::LeaderboardEntry& entry) {
    char score[32];
    // The hundredths are cut, not rounded: 5078 gives 5 and 78 / 10 = 7, shown as "5.07 s".
    std::snprintf(score, sizeof score, "%lld.%02lld s", static_cast<long long>(entry.score / 1000),
                  static_cast<long long>(entry.score % 1000 / 10));
    return std::to_string(entry.rank) + ". " + entry.playerName + "  " + score;
}

void UILeaderboardView::OnScores(bool success, const Platform::LeaderboardPage& page) {
    if (!success) {
        // The rows and the player line are already blank, since Open cleared them.
        SetLabel(m_txtStatus, StringLocalizer::GetLocalizedString(TXT_FAILED));
        return;
    }
    SetLabel(m_txtStatus, "");
    std::string rows;
    // The limit is applied again here in case the page holds more than was asked for.
    for (std::size_t i = 0; i < page.top.size() && i < static_cast<std::size_t>(TOP_COUNT); ++i) {
        if (!rows.empty())
            rows += '\n';
        rows += FormatEntry(page.top[i]);
    }
    SetLabel(m_txtRows, rows);
    // A rank of 0 or less means that the player has no entry.
    SetLabel(m_txtPlayer, page.player.rank > 0 ? FormatEntry(page.player)
                                               : StringLocalizer::GetLocalizedString(TXT_NO_RANK));
}

} // namespace Tolvan
