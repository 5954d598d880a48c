#pragma once
// The game-services account and its cloud save and leaderboards, as the framework sees them. Two
// implementations stand behind it: the device cloud (an SQLite database of its own in the data
// folder, working with no server) and the networked client of `zibber serve`. Every call and every
// completion happens on the main thread: work that waits (disk, network) finishes inside Poll(),
// which the owner calls once a frame, and completions are raised from there.

#include "platform/gameservices/CloudVariable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// What the service raises on its owner (each may be empty).
struct GameServicesEvents {
    std::function<void()> onInitializeComplete;
    std::function<void(bool signedIn)> onSignedInChanged;
    std::function<void()> onSignInFailed;
    std::function<void(bool success)> onCloudSaveComplete;
    std::function<void(bool success)> onCloudLoadComplete;
    // The keys of the variables a load changed.
    std::function<void(const std::vector<std::string>& keys)> onNewCloudValues;
};

struct LeaderboardEntry {
    std::string playerName;
    std::int64_t score = 0;
    int rank = 0; // 1 for the best
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> top;   // best first
    LeaderboardEntry player;             // rank 0 when the player has no score
};

class GameServices {
public:
    virtual ~GameServices() = default;

    // The service's name as a player should read it (for the cloud texts), e.g. "device cloud".
    virtual std::string displayName() const = 0;
    virtual void SetEvents(GameServicesEvents events) = 0;

    // Starts the service; raises onInitializeComplete once ready, after an automatic sign-in (when
    // `autoSignIn`) and an automatic cloud load when signed in (when `autoCloudLoad` and
    // `cloudSaveEnabled`).
    virtual void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) = 0;
    virtual bool isSignedIn() const = 0;
    // Signs in without a cloud load, then calls `done` with whether the player is signed in.
    virtual void SignIn(std::function<void(bool signedIn)> done) = 0;

    // Creates the variable `key` (or answers the one already made under that key) taking part in
    // every later save and load.
    virtual std::shared_ptr<CloudVariable> CreateVariable(const std::string& key, CloudPolicy policy,
                                                          const CloudScalar& initial,
                                                          const CloudScalar& defaultValue) = 0;
    // Uploads the present values of all variables, then raises onCloudSaveComplete.
    virtual void Save() = 0;
    // Downloads the cloud save, merges it into the variables by their policies, then raises
    // onCloudLoadComplete (and onNewCloudValues when any changed).
    virtual void Load() = 0;

    // Submits `score` (finite, non-negative) to leaderboard `id`; `done` answers whether it was kept.
    virtual void SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) = 0;
    // The best `count` scores of `id` and the player's own rank.
    virtual void LoadScores(const std::string& id, int count,
                            std::function<void(bool success, const LeaderboardPage&)> done) = 0;

    // Moves waiting work on and raises what completed. Never blocks on the network.
    virtual void Poll() = 0;
};

} // namespace Platform
