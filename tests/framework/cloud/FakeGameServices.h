/*
 * Stands in for an online service by keeping two maps by key: the variables shared with the values
 * under test and the entries held in the cloud. Requests count themselves at once and queue their
 * work, and nothing further happens until the test calls Poll. A save moves variables towards the
 * cloud map and a load merges cloud entries back into them. A test steers outcomes by setting the
 * public switches before Poll, because the queued work reads them when it runs.
 */
#pragma once
// A game-services double that behaves like the service: variables merged by their policy (through
// CloudVariable) on save and on load, completions raised from Poll() and never inside the call,
// and switches for a signed-out player and failed operations. It counts the calls it gets.

#include "platform/gameservices/GameServices.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CloudTest {

class FakeGameServices : public Platform::GameServices {
public:
    // The cloud copy: what a save uploaded (or a test put there), by key.
    std::map<std::string, Platform::CloudEntry> cloud;
    // Shared ownership lets a caller keep the same object that a later load merges into.
    std::map<std::string, std::shared_ptr<Platform::CloudVariable>> variables;
    bool signedIn = false;
    bool signInSucceeds = true; // what SignIn and the automatic sign-in give
    bool saveSucceeds = true;
    bool loadSucceeds = true;
    int saves = 0, loads = 0, signIns = 0, initializes = 0;
    std::vector<std::pair<std::string, std::int64_t>> submitted;

    std::string displayName() const override { return "test cloud"; }
    void SetEvents(Platform::GameServicesEvents newEvents) override { events = std::move(newEvents); }

    // The queued work keeps a fixed order: automatic sign-in, then the cloud load, then the
    // completion. A listener therefore hears of the load before it hears that initialisation is
    // complete.
    void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) override {
        ++initializes;
        // The flags are captured by copy because the call has returned by the time Poll runs the
        // task; the fake itself must still be alive then.
        Later([=, this] {
            if (autoSignIn && signInSucceeds && !signedIn) {
                signedIn = true;
                if (events.onSignedInChanged)
                    events.onSignedInChanged(true);
            }
            if (signedIn && autoCloudLoad && cloudSaveEnabled)
                DoLoad();
            if (events.onInitializeComplete)
                events.onInitializeComplete();
        });
    }
    bool isSignedIn() const override { return signedIn; }
    // A success is reported through done alone; onSignedInChanged is raised just by the automatic
    // sign-in.
    void SignIn(std::function<void(bool)> done) override {
        ++signIns;
        Later([this, done] {
            if (signInSucceeds)
                signedIn = true;
            else if (events.onSignInFailed)
                events.onSignInFailed();
            if (done)
                done(signedIn);
        });
    }

    std::shared_ptr<Platform::CloudVariable> CreateVariable(const std::string& key, Platform::CloudPolicy policy,
                                                            const Platform::CloudScalar& initial,
                                                            const Platform::CloudScalar& defaultValue) override {
        // The first call for a key decides its type, policy and starting value. Later calls get
        // the same variable, and their other arguments are ignored.
        auto& slot = variables[key];
        if (!slot)
            slot = std::make_shared<Platform::CloudVariable>(key, policy, initial, defaultValue);
        return slot;
    }

    void Save() override {
        ++saves;
        Later([this] {
            if (saveSucceeds)
                for (auto& [key, variable] : variables) {
                    auto found = cloud.find(key);
                    // An entry is replaced only if the variable beats it: under Highest, a cloud
                    // 30 stays when the variable holds 12.5.
                    if (found == cloud.end() || Platform::CloudIncomingWins(variable->policy(), found->second, variable->entry()))
                        cloud[key] = variable->entry();
                    // The variable becomes clean even when the cloud kept its own entry. After a
                    // failed save it stays as it was.
                    variable->MarkClean();
                }
            if (events.onCloudSaveComplete)
                events.onCloudSaveComplete(saveSucceeds);
        });
    }
    void Load() override {
        ++loads;
        Later([this] { DoLoad(); });
    }

    void SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) override {
        // The score is recorded during the call, so a test can read it before Poll delivers the
        // completion.
        submitted.emplace_back(id, score);
        Later([done] {
            if (done)
                done(true);
        });
    }
    void LoadScores(const std::string&, int, std::function<void(bool, const Platform::LeaderboardPage&)> done) override {
        Later([done] {
            if (done)
                done(true, Platform::LeaderboardPage{});
        });
    }

    void Poll() override {
        std::vector<std::function<void()>> due;
        // Swapping the queue out first means a task may queue further work without disturbing this
        // loop; that work waits for the next Poll.
        due.swap(pending);
        for (auto& task : due)
            task();
    }
    bool hasPending() const { return !pending.empty(); }

private:
    void Later(std::function<void()> task) { pending.push_back(std::move(task)); }
    // Kept apart from Load so that Initialize can load inside its own task, without counting a
    // load or waiting for another Poll. Entries with no variable are skipped.
    void DoLoad() {
        if (loadSucceeds)
            for (auto& [key, entry] : cloud)
                if (auto found = variables.find(key); found != variables.end())
                    found->second->Merge(entry);
        if (events.onCloudLoadComplete)
            events.onCloudLoadComplete(loadSucceeds);
    }

    Platform::GameServicesEvents events;
    std::vector<std::function<void()>> pending;
};

} // namespace CloudTest
