#pragma once
// The networked game services: accounts, the cloud save and leaderboards of `zibber serve`,
// reached over HTTP (platform/http: libcurl, never blocking, bounded by connect and total
// time-outs). Requests start from the calls and are moved on by Poll(), once a frame; every
// completion is raised from Poll(). On first sign-in the server makes an account and the id and
// secret go to the CredentialStore; later sign-ins check the stored ones.
//
// Save uploads every variable and merges the server's answer (its merge of both copies) back into
// them; Load downloads the save and merges it by each variable's policy. A server that cannot be
// reached, answers an error or answers something that is not its reply completes the operation as
// failed and leaves the variables as they were; each kind of failure is said once on standard
// error. A downloaded value of another type than the variable's is left out (said once per key).

#include "platform/gameservices/AccountCredentials.h"
#include "platform/gameservices/GameServices.h"
#include "platform/http/HttpRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {

class ServerCloud final : public GameServices {
public:
    // `baseUrl` is the server's address ("http://127.0.0.1:8787"; a trailing '/' is dropped).
    ServerCloud(std::string baseUrl, std::shared_ptr<CredentialStore> credentials, HttpLimits limits = {});
    // Cancels every request in flight; their completions are not raised.
    ~ServerCloud() override;
    ServerCloud(const ServerCloud&) = delete;
    ServerCloud& operator=(const ServerCloud&) = delete;

    std::string displayName() const override { return "Zibber server"; }
    void SetEvents(GameServicesEvents events) override { m_events = std::move(events); }

    void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) override;
    bool isSignedIn() const override { return m_signedIn; }
    void SignIn(std::function<void(bool signedIn)> done) override;

    std::shared_ptr<CloudVariable> CreateVariable(const std::string& key, CloudPolicy policy,
                                                  const CloudScalar& initial,
                                                  const CloudScalar& defaultValue) override;
    void Save() override;
    void Load() override;

    void SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) override;
    void LoadScores(const std::string& id, int count,
                    std::function<void(bool success, const LeaderboardPage&)> done) override;

    void Poll() override;

    // Requests still in flight (for tools and tests that wait for quiet).
    std::size_t pendingRequests() const { return m_calls.size(); }

private:
    struct Call {
        std::unique_ptr<HttpRequest> request;
        std::function<void(const HttpRequest&)> finish;
    };

    void Send(const std::string& path, const std::string* postBody, bool authenticated,
              std::function<void(const HttpRequest&)> finish);
    void Later(std::function<void()> completion);
    void FinishSignIn(bool signedIn);
    void LoadThen(std::function<void(bool)> after);
    // Merges a reply's "variables" into ours; false (nothing merged) when the reply is malformed.
    bool MergeReply(const std::string& body, std::vector<std::string>& changed);
    // Whether the exchange answered 2xx; otherwise says why once per kind and answers false.
    bool Answered(const HttpRequest& request, const char* operation);
    void SayOnce(const std::string& kind, const std::string& message);
    void SayGarbage();

    std::string m_baseUrl;
    std::shared_ptr<CredentialStore> m_store;
    HttpLimits m_limits;
    GameServicesEvents m_events;
    std::optional<AccountCredentials> m_account;
    bool m_signedIn = false;
    bool m_signingIn = false;
    bool m_cloudSaveEnabled = true;
    std::vector<std::function<void(bool)>> m_signInWaiters;
    std::map<std::string, std::shared_ptr<CloudVariable>> m_variables;
    std::vector<Call> m_calls;
    std::vector<std::function<void()>> m_completions;
    std::set<std::string> m_said;
};

} // namespace Platform
