#pragma once
// The embedded game services: a "device cloud" that keeps the cloud save and the leaderboards in
// an SQLite database of its own in the data folder (apart from the preference store), so the game
// has a working sign-in, cloud save and leaderboard with no server. Sign-in always succeeds, with
// a local account. A save and a leaderboard submission are each one transaction (WAL,
// synchronous=FULL): on disk when they report success, and a killed process leaves the old state
// or the new one. Save and load merge by the variables' policies in both directions, so a stale
// save never lowers a HIGHEST value. Work and completions happen in Poll(), never inside the call
// that asked for them, as with a service over the network.
//
// A database file that cannot be read is moved aside (kept, renamed with a stamp) and a fresh one
// started, said once on standard error; so is a stored variable of another type than the game's.
// Main thread only.

#include "platform/gameservices/GameServices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class DeviceCloud final : public GameServices {
public:
    // The database's file name in the data folder.
    static constexpr const char* FILE_NAME = "device_cloud.db";
    // The highest score a leaderboard accepts (about 31 years in milliseconds); higher ones, and
    // negative ones, are refused.
    static constexpr std::int64_t MAX_SCORE = 1'000'000'000'000LL;
    // The local account's name on the leaderboards.
    static constexpr const char* PLAYER_NAME = "You";

    // Opens (or creates) FILE_NAME in `folder`, creating the folder.
    explicit DeviceCloud(const std::filesystem::path& folder);
    ~DeviceCloud() override;
    DeviceCloud(const DeviceCloud&) = delete;
    DeviceCloud& operator=(const DeviceCloud&) = delete;

    std::string displayName() const override { return "device cloud"; }
    void SetEvents(GameServicesEvents events) override { m_events = std::move(events); }
    void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) override;
    bool isSignedIn() const override { return m_bSignedIn; }
    void SignIn(std::function<void(bool signedIn)> done) override;
    std::shared_ptr<CloudVariable> CreateVariable(const std::string& key, CloudPolicy policy, const CloudScalar& initial,
                                                  const CloudScalar& defaultValue) override;
    void Save() override;
    void Load() override;
    void SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) override;
    void LoadScores(const std::string& id, int count,
                    std::function<void(bool success, const LeaderboardPage&)> done) override;
    void Poll() override;

    // The database file.
    const std::filesystem::path& path() const { return m_path; }
    // Where an unreadable database was moved; empty when none was.
    const std::filesystem::path& movedAsidePath() const { return m_movedAsidePath; }
    // False when no database could be opened: every operation then reports failure.
    bool isOpen() const;

private:
    struct Database;

    void Open();
    bool DoSave();
    bool DoLoad();
    void Later(std::function<void()> task) { m_pending.push_back(std::move(task)); }
    void SayWrongType(const std::string& key);

    std::filesystem::path m_path;
    std::filesystem::path m_movedAsidePath;
    std::unique_ptr<Database> m_database;
    GameServicesEvents m_events;
    std::map<std::string, std::shared_ptr<CloudVariable>> m_variables;
    std::vector<std::function<void()>> m_pending;
    std::set<std::string> m_wrongTypeSaid;
    bool m_bSignedIn = false;
};

} // namespace Platform
