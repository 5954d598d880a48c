// The networked game services against a real `zibber serve` on a loopback port: installations
// are clients with credential stores of their own; the second device of a player holds the same
// account as the first.
#include "ServiceCalls.h"

#include "platform/gameservices/ServerCloud.h"

#include "support/TestHttpServer.h"

#include <algorithm>
#include <functional>

namespace {

using namespace ServerTest;
using Platform::CloudPolicy;
using Platform::CloudVariable;
using Platform::ServerCloud;

constexpr const char* kBest = "CLOUD_BEST_RECORD";

// One installation: a client, its credential store, its best record and what it heard.
struct Installation {
    // The callbacks capture `this`, so an Installation has to stay where it was built: a copied or
    // moved one would still report into the old object. The cloud is given `store` and not
    // `credentials`, which has been moved from by then.
    Installation(const std::string& url, std::shared_ptr<Platform::MemoryCredentialStore> credentials)
        : store(std::move(credentials)), cloud(url, store, Platform::HttpLimits{1000, 3000}) {
        Platform::GameServicesEvents events;
        events.onCloudSaveComplete = [this](bool ok) { saves.push_back(ok); };
        events.onCloudLoadComplete = [this](bool ok) { loads.push_back(ok); };
        events.onInitializeComplete = [this] { initialized = true; };
        cloud.SetEvents(events);
        best = cloud.CreateVariable(kBest, CloudPolicy::Highest, 0.0f, 0.0f);
    }
    float bestValue() const { return std::get<float>(best->value()); }
    // Polls until `done` holds (or a few seconds pass, which fails the test).
    void PollUntil(const std::function<bool()>& done) {
        // Each round sleeps at least 1 ms, so 5000 rounds give up after 5 seconds or more. The
        // ASSERT at the end leaves only this function and the caller carries on, which is why
        // SaveNow and LoadNow check for an empty list before they call back().
        for (int i = 0; i < 5000 && !done(); ++i) {
            cloud.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    // Waits for initialization to complete, not for success: offline or with an unknown account it
    // completes too, so tests check isSignedIn() themselves.
    void SignIn() {
        cloud.Initialize(true, true, true);
        PollUntil([this] { return initialized; });
    }
    bool SaveNow() {
        // The count is taken before the call, so completions recorded earlier do not end the wait.
        // LoadNow needs this most, since signing in has already added the result of its automatic
        // load.
        const std::size_t before = saves.size();
        cloud.Save();
        PollUntil([&] { return saves.size() > before; });
        return !saves.empty() && saves.back();
    }
    bool LoadNow() {
        const std::size_t before = loads.size();
        cloud.Load();
        PollUntil([&] { return loads.size() > before; });
        return !loads.empty() && loads.back();
    }

    // Members are built in the order declared here, and `cloud` is constructed from `store`, so
    // `store` has to stay ahead of it.
    std::shared_ptr<Platform::MemoryCredentialStore> store;
    ServerCloud cloud;
    std::shared_ptr<CloudVariable> best;
    std::vector<bool> saves, loads;
    bool initialized = false;
};

class ServerCloudTest : public ServerFixture {
protected:
    std::shared_ptr<Platform::MemoryCredentialStore> NewStore() {
        return std::make_shared<Platform::MemoryCredentialStore>();
    }
    // A store that holds the account of `first`: the player's second device.
    static std::shared_ptr<Platform::MemoryCredentialStore> SameAccount(Installation& first) {
        // The credentials are copied into a separate store, so the two devices share the account
        // but no local state. `first` must already hold an account, because the optional is
        // dereferenced unchecked.
        return std::make_shared<Platform::MemoryCredentialStore>(*first.store->Load());
    }
    // An address where nothing listens.
    static std::string OfflineUrl() {
        // Starting and then stopping a server gives a well-formed address with a port that was
        // just released, so a connection fails without depending on a fixed port number.
        TestSupport::TestHttpServer closed;
        const std::string url = closed.Start();
        closed.Stop();
        return url;
    }
};

TEST_F(ServerCloudTest, TwoInstallationsEndWithTheHigherBestAndAnOfflineLowerOneDoesNotLowerIt) {
    Installation a(url(""), NewStore());
    a.SignIn();
    ASSERT_TRUE(a.cloud.isSignedIn());
    ASSERT_TRUE(a.store->Load().has_value()); // the account the server made
    // The trailing slash is deliberate variety: a base address has to work with it as well as
    // without.
    Installation b(url("/"), SameAccount(a));
    b.SignIn();
    ASSERT_TRUE(b.cloud.isSignedIn());

    a.best->Write(30.0f, 1000);
    b.best->Write(50.0f, 900); // earlier, but higher
    a.cloud.Save();
    EXPECT_TRUE(a.saves.empty()); // completions come from Poll only
    a.PollUntil([&] { return !a.saves.empty(); });
    EXPECT_TRUE(a.saves.back());
    // The server holds 30 from `a`. The 50 from `b` replaces it although its time, 900, is before
    // 1000, because the policy is Highest. `a` itself still shows 30 until it loads.
    EXPECT_TRUE(b.SaveNow());
    EXPECT_EQ(b.bestValue(), 50.0f);
    EXPECT_TRUE(a.LoadNow());
    EXPECT_TRUE(b.LoadNow());
    EXPECT_EQ(a.bestValue(), 50.0f);
    EXPECT_EQ(b.bestValue(), 50.0f);

    // A third device of the player, offline, records 20 s: the save fails and keeps the value.
    Installation offline(OfflineUrl(), SameAccount(a));
    offline.SignIn();
    EXPECT_FALSE(offline.cloud.isSignedIn());
    offline.best->Write(20.0f, 5000);
    EXPECT_FALSE(offline.SaveNow());
    EXPECT_EQ(offline.bestValue(), 20.0f);
    // Back online (the next start, with its local copy of 20): the server keeps 50 and says so.
    Installation back(url(""), offline.store);
    // Written before signing in, so that the automatic load has a local value to merge with: 20
    // against the server's 50 gives 50, although 20 has the later time.
    back.best->Write(20.0f, 6000);
    back.SignIn();
    EXPECT_EQ(back.bestValue(), 50.0f); // the automatic load at sign-in
    EXPECT_TRUE(back.SaveNow());
    EXPECT_TRUE(a.LoadNow());
    EXPECT_EQ(a.bestValue(), 50.0f);
}

TEST_F(ServerCloudTest, ScoresAreSubmittedAndRankedAndInvalidOnesFailFromPoll) {
    Installation a(url(""), NewStore());
    a.SignIn();
    std::vector<bool> results;
    a.cloud.SubmitScore("SURVIVAL_TIME", 7000, [&](bool ok) { results.push_back(ok); });
    a.cloud.SubmitScore("SURVIVAL_TIME", -1, [&](bool ok) { results.push_back(ok); });
    a.cloud.SubmitScore("NOT A BOARD", 5, [&](bool ok) { results.push_back(ok); });
    // Even the two invalid scores must not report from inside SubmitScore; a caller can count on
    // its callback running from Poll.
    EXPECT_TRUE(results.empty());
    a.PollUntil([&] { return results.size() == 3; });
    // Only the number of successes is checked, so the order of completion does not matter. The
    // page loaded next shows that 7000 was the score accepted.
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 1);

    // `loaded` takes the value of `ok`, so a failed load leaves it false and PollUntil fails the
    // test when it runs out of rounds.
    bool loaded = false;
    Platform::LeaderboardPage page;
    a.cloud.LoadScores("SURVIVAL_TIME", 10, [&](bool ok, const Platform::LeaderboardPage& p) {
        loaded = ok;
        page = p;
    });
    a.PollUntil([&] { return loaded; });
    ASSERT_EQ(page.top.size(), 1u);
    EXPECT_EQ(page.top[0].score, 7000);
    EXPECT_EQ(page.player.rank, 1);
}

TEST_F(ServerCloudTest, AnAccountTheServerDoesNotKnowDoesNotSignIn) {
    // The id has the 32-character length of a real one, so it is turned down for being unknown to
    // the server and not for its form.
    Installation forged(url(""),
                        std::make_shared<Platform::MemoryCredentialStore>(
                            Platform::AccountCredentials{"0123456789abcdef0123456789abcdef", "guess"}));
    testing::internal::CaptureStderr();
    forged.SignIn();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(forged.cloud.isSignedIn());
    EXPECT_NE(said.find("do not accept this installation's account"), std::string::npos) << said;
    EXPECT_EQ(said.find("guess"), std::string::npos); // the secret is never said
}

TEST_F(ServerCloudTest, AServerVariableOfAnotherTypeIsLeftOutAndSaidOnce) {
    Installation a(url(""), NewStore());
    a.SignIn();
    const auto account = *a.store->Load();
    // Puts an int under the client's float key by posting directly with the account's own
    // credentials, since the client would send it as a float. The extra pair of braces makes
    // "variables" an array of one object.
    const std::string intBest =
        nlohmann::json{{"variables",
                        {{{"key", kBest}, {"type", "int"}, {"policy", 1}, {"value", 99}, {"writtenAt", 1}}}}}
            .dump();
    ASSERT_EQ(Post(url("/cloud/" + account.id), intBest, Basic(account.id, account.secret)).status, 200);
    a.best->Write(12.5f, 10);

    testing::internal::CaptureStderr();
    // Loading succeeds although the mismatched variable is skipped. The local 12.5 stays, even
    // though 99 would win under the Highest policy if the types agreed.
    EXPECT_TRUE(a.LoadNow());
    EXPECT_TRUE(a.LoadNow());
    EXPECT_FALSE(a.SaveNow()); // the server refuses this key
    EXPECT_FALSE(a.SaveNow());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.bestValue(), 12.5f);
    const auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = said.find(part); at != std::string::npos; at = said.find(part, at + 1))
            ++n;
        return n;
    };
    // Loading and saving each meet the mismatch twice and each has its own message, so the two
    // texts are counted separately and both must appear exactly once.
    EXPECT_EQ(count("as a int, not a float"), 1u) << said;
    EXPECT_EQ(count("as another type"), 1u) << said;
}

// A stand-in server whose account endpoint works and whose cloud endpoints answer `status` and
// `body`.
struct BrokenServer {
    // The account endpoint has to work, or the client would not sign in and the cloud requests
    // under test would not be reached. The handlers capture status and body by value because they
    // run after this constructor has returned, and they are registered before the server starts.
    BrokenServer(int status, std::string body) {
        server.server().Post("/accounts", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_content(R"({"id":"abc","secret":"s"})", "application/json");
        });
        const auto broken = [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        };
        server.server().Get(R"(/cloud/.*)", broken);
        server.server().Post(R"(/cloud/.*)", broken);
        url = server.Start();
    }
    TestSupport::TestHttpServer server;
    std::string url;
};

TEST(ServerCloudFailures, AServerAnswering500OrGarbageFailsOnceSaidAndKeepsTheValues) {
    // Three of the cases answer 200, so the status alone cannot decide success. The third entry
    // lacks policy, value and writtenAt; the fourth has them all, but with a string where a float
    // belongs.
    const struct {
        int status;
        const char* body;
        const char* said;
    } cases[] = {
        {500, "broken", "HTTP 500"},
        {200, "<html>not the reply</html>", "not their reply"},
        {200, R"({"variables":[{"key":"CLOUD_BEST_RECORD","type":"float"}]})", "not their reply"},
        {200,
         R"({"variables":[{"key":"CLOUD_BEST_RECORD","type":"float","policy":1,"value":"lots","writtenAt":1}]})",
         "not their reply"},
    };
    for (const auto& c : cases) {
        BrokenServer broken(c.status, c.body);
        Installation a(broken.url, std::make_shared<Platform::MemoryCredentialStore>());
        // Written before signing in, so the automatic load already has a value that a bad reply
        // could spoil.
        a.best->Write(42.0f, 1);
        testing::internal::CaptureStderr();
        a.SignIn();
        ASSERT_TRUE(a.cloud.isSignedIn());
        // back() relies on the automatic load having reported before initialization completes,
        // which is what SignIn waits for.
        EXPECT_FALSE(a.loads.back()) << c.body; // the automatic load
        EXPECT_FALSE(a.LoadNow()) << c.body;
        EXPECT_FALSE(a.SaveNow()) << c.body;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(a.bestValue(), 42.0f) << c.body;
        const std::size_t first = said.find(c.said);
        EXPECT_NE(first, std::string::npos) << said;
        // The automatic load, the second load and the save all fail for the same reason, yet the
        // text may appear only once; the search resumes just past the first match.
        EXPECT_EQ(said.find(c.said, first + 1), std::string::npos) << said; // once
    }
}

TEST(ServerCloudFailures, ASilentServerFailsTheLoadAtTheTimeOutWithoutBlockingAPoll) {
    TestSupport::TestHttpServer silent;
    silent.server().Post("/accounts", [](const httplib::Request&, httplib::Response& res) {
        res.status = 201;
        res.set_content(R"({"id":"abc","secret":"s"})", "application/json");
    });
    silent.Silent(R"(/cloud/.*)");
    // These limits are well below the 1000 and 3000 that Installation uses, so the time-out falls
    // inside the 3 seconds allowed below.
    ServerCloud cloud(silent.Start(), std::make_shared<Platform::MemoryCredentialStore>(),
                      Platform::HttpLimits{200, 400});
    std::vector<bool> loads;
    Platform::GameServicesEvents events;
    events.onCloudLoadComplete = [&](bool ok) { loads.push_back(ok); };
    cloud.SetEvents(events);
    auto best = cloud.CreateVariable(kBest, CloudPolicy::Highest, 0.0f, 0.0f);
    best->Write(42.0f, 1);
    bool signedIn = false;
    // Signs in without Initialize, so the load started in the loop is the only one and exactly one
    // completion is expected.
    cloud.SignIn([&](bool ok) { signedIn = ok; });
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    bool loading = false;
    // The 10-second bound ends the loop if no completion arrives, and the size check below then
    // fails instead of the test hanging. Load is called once, and only after sign-in has
    // succeeded.
    while (loads.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        const auto before = std::chrono::steady_clock::now();
        cloud.Poll();
        longest = std::max(longest, std::chrono::steady_clock::now() - before);
        if (signedIn && !loading) {
            cloud.Load();
            loading = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The text is not needed, but the capture has to be ended, and before the ASSERT, which could
    // otherwise leave the test with stderr still redirected.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_FALSE(loads[0]);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // 100 ms is less than either limit given to the client, so a Poll that waited for the request
    // to time out would be noticed.
    EXPECT_LT(longest, std::chrono::milliseconds(100));
    EXPECT_EQ(std::get<float>(best->value()), 42.0f);
    silent.Stop();
}

} // namespace
