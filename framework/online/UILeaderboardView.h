#pragma once
// The leaderboard view drawn by the game: the best ten scores of a leaderboard and the player's
// own rank, from the game services. Scores are milliseconds and shown as seconds. While the
// scores load it says so; a failed load says that instead. Main thread only.

#include "engine/ui/Text.h"
#include "framework/behaviour/StaticBehaviour.h"
#include "platform/gameservices/GameServices.h"

#include <memory>
#include <string>

namespace Tolvan {

class UILeaderboardView : public StaticBehaviour<UILeaderboardView> {
public:
    // The game's leaderboard, shown when a request names none.
    static constexpr const char* DEFAULT_LEADERBOARD = "SURVIVAL_TIME";
    static constexpr int TOP_COUNT = 10;
    static constexpr const char* TXT_LOADING = "TXT_LEADERBOARD_LOADING";
    static constexpr const char* TXT_FAILED = "TXT_LEADERBOARD_FAILED";
    static constexpr const char* TXT_NO_RANK = "TXT_LEADERBOARD_NO_RANK";

    // The services the view and the leaderboard button ask; the cloud side binds them. Not owned.
    static void services(std::weak_ptr<Platform::GameServices> services);
    static std::shared_ptr<Platform::GameServices> services();

    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objPanel;
    Engine::Ref<Engine::UI::Text> m_txtRows;   // one line per score, best first
    Engine::Ref<Engine::UI::Text> m_txtPlayer; // the player's own rank and score
    Engine::Ref<Engine::UI::Text> m_txtStatus; // loading / failed

    // Shows the panel and loads the scores of `szPlatformID` (DEFAULT_LEADERBOARD when empty).
    // Nothing happens without services.
    static bool RequestOpen(const std::string& szPlatformID);
    void Open(const std::string& szPlatformID);
    void Close();
    bool isOpened() const;

    // One line of the list: "1. Ana  12.34 s".
    static std::string FormatEntry(const Platform::LeaderboardEntry& entry);

protected:
    void Start() override;

private:
    void OnScores(bool success, const Platform::LeaderboardPage& page);
    int m_iRequest = 0; // the newest load; answers of older ones are dropped
};

} // namespace Tolvan
