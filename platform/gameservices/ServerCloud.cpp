/*
 * Talks to the game-services server over HTTP with JSON bodies: sign-in with a stored or newly
 * given account, cloud save and load, and leaderboards. An operation hands Send() a request and a
 * finishing function; Poll() runs the finishers of ended requests, then the completions queued by
 * Later() for answers that needed no request. Everything but SignIn() needs an earlier successful
 * sign-in, which sets m_account for the Authorization header. A failed request or an unreadable
 * reply leaves the variables untouched and is reported on standard error once per kind.
 */
#include "platform/gameservices/ServerCloud.h"

#include "platform/crypto/Base64.h"
#include "platform/gameservices/CloudWire.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <utility>

namespace Platform {

namespace {

// Time and value must both match: 50 written at 1000 and 50 written at 2000 are different entries,
// so MergeReply() does not mark such a variable clean.
bool SameEntry(const CloudEntry& a, const CloudEntry& b) {
    return a.writtenAtMs == b.writtenAtMs && a.value == b.value;
}

// Name, score and rank must all be there with the right type, or there is no entry. A score sent
// as 12.0 is a floating-point number in JSON and is refused.
std::optional<LeaderboardEntry> EntryFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    const auto name = json.find("name");
    const auto score = json.find("score");
    const auto rank = json.find("rank");
    if (name == json.end() || !name->is_string() || score == json.end() || !score->is_number_integer() ||
        rank == json.end() || !rank->is_number_integer())
        return std::nullopt;
    return LeaderboardEntry{name->get<std::string>(), score->get<std::int64_t>(), rank->get<int>()};
}

// All or nothing: one bad row in "top" rejects the whole page rather than leaving a gap in the
// ranks. An empty "top" is a valid page.
std::optional<LeaderboardPage> PageFromJson(const std::string& body) {
    // The last argument turns exceptions off, so malformed text gives a discarded value to test
    // for.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto top = json.find("top");
    const auto player = json.find("player");
    if (top == json.end() || !top->is_array() || player == json.end())
        return std::nullopt;
    LeaderboardPage page;
    for (const nlohmann::json& row : *top) {
        auto entry = EntryFromJson(row);
        if (!entry)
            return std::nullopt;
        page.top.push_back(std::move(*entry));
    }
    // The player's entry is held to the same rules as a row, even when there is no score: rank 0
    // passes, a null entry does not.
    auto mine = EntryFromJson(*player);
    if (!mine)
        return std::nullopt;
    page.player = std::move(*mine);
    return page;
}

} // namespace

ServerCloud::ServerCloud(std::string baseUrl, std::shared_ptr<CredentialStore> credentials, HttpLimits limits)
    : m_baseUrl(std::move(baseUrl)), m_store(std::move(credentials)), m_limits(limits) {
    // Paths given to Send() start with a slash, so trailing ones are dropped here: "host//"
    // becomes "host", and "/accounts" then gives "host/accounts".
    while (!m_baseUrl.empty() && m_baseUrl.back() == '/')
        m_baseUrl.pop_back();
}

ServerCloud::~ServerCloud() = default;

// The kind decides what counts as a repeat, not the message: after an HTTP 500 was reported under
// "server-error", a later 503 stays silent.
void ServerCloud::SayOnce(const std::string& kind, const std::string& message) {
    if (m_said.insert(kind).second)
        std::fprintf(stderr, "zibber: %s\n", message.c_str());
}

void ServerCloud::SayGarbage() {
    SayOnce("garbage", "the game services at " + m_baseUrl +
                           " answered something that is not their reply; the values on this device are kept");
}

// Holds a completion until Poll(), so a caller's callback never runs inside the call that asked
// for it.
void ServerCloud::Later(std::function<void()> completion) {
    m_completions.push_back(std::move(completion));
}

// A null postBody sends no post data. With `authenticated` set but no account held, the request
// goes out without the header.
void ServerCloud::Send(const std::string& path, const std::string* postBody, bool authenticated,
                       std::function<void(const HttpRequest&)> finish) {
    HttpHeaders headers;
    if (authenticated && m_account) {
        // Basic authentication joins id and secret with a colon before encoding: "ab" and "cd"
        // give "ab:cd", sent as "YWI6Y2Q=".
        const std::string pair = m_account->id + ":" + m_account->secret;
        headers.push_back(
            "Authorization: Basic " +
            Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(pair.data()), pair.size())));
    }
    const HttpPost post{"application/json", postBody != nullptr ? *postBody : std::string()};
    // The request sits behind a pointer, so Poll() can move the Call without moving the
    // HttpRequest. Finishers capture `this`; they are held in a member and so are dropped with the
    // object.
    m_calls.push_back(Call{std::make_unique<HttpRequest>(
                               m_baseUrl + path, postBody != nullptr ? &post : nullptr, headers, m_limits),
                           std::move(finish)});
}

// True only for a succeeded request; otherwise reports the failure by its kind. It changes no
// sign-in state, so the finisher must act on the result.
bool ServerCloud::Answered(const HttpRequest& request, const char* operation) {
    if (request.state() == HttpRequest::State::Succeeded)
        return true;
    const long status = request.status();
    // Status 0 means no HTTP answer arrived, so the request's own error text is the only
    // explanation.
    if (status == 0) {
        SayOnce("unreachable", "the game services at " + m_baseUrl + " cannot be reached (" +
                                   request.error() + "); the values on this device are kept");
    } else if (status == 401) {
        SayOnce("unauthorized",
                "the game services at " + m_baseUrl +
                    " do not accept this installation's account; the values on this device are kept");
    } else {
        SayOnce("server-error", "the game services at " + m_baseUrl + " answered HTTP " +
                                    std::to_string(status) + " to a " + operation +
                                    "; the values on this device are kept");
    }
    return false;
}

// onInitializeComplete is raised once on each path, and last: after the sign-in and load events,
// and also when either of them failed. It is looked up when raised, so events set after this call
// but before that Poll() still count.
void ServerCloud::Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) {
    m_cloudSaveEnabled = cloudSaveEnabled;
    auto ready = [this] {
        if (m_events.onInitializeComplete)
            m_events.onInitializeComplete();
    };
    if (!autoSignIn) {
        Later(ready);
        return;
    }
    SignIn([this, autoCloudLoad, ready](bool signedIn) {
        if (signedIn && autoCloudLoad && m_cloudSaveEnabled)
            LoadThen([ready](bool) { ready(); });
        else
            ready();
    });
}

// Callers that arrive while a sign-in is running share its one request through m_signInWaiters. A
// stored account is checked with the server; without one a new account is asked for. Both ways end
// in FinishSignIn().
void ServerCloud::SignIn(std::function<void(bool signedIn)> done) {
    if (m_signedIn) {
        if (done)
            Later([done] { done(true); });
        return;
    }
    if (done)
        m_signInWaiters.push_back(std::move(done));
    // The caller is already queued above. Without this test a second call would send a second
    // request, and with nothing stored could create a second account.
    if (m_signingIn)
        return;
    m_signingIn = true;
    m_account = m_store ? m_store->Load() : std::nullopt;
    if (m_account && !IsValidCloudKey(m_account->id))
        m_account.reset(); // not an id any server of ours gave; ask for a fresh account
    // A failed check does not fall through to asking for a new account. The stored one stays in
    // the store, so the next SignIn() tries it again.
    if (m_account) {
        Send("/accounts/" + m_account->id, nullptr, true,
             [this](const HttpRequest& request) { FinishSignIn(Answered(request, "sign-in")); });
        return;
    }
    static const std::string kEmpty = "{}";
    Send("/accounts", &kEmpty, false, [this](const HttpRequest& request) {
        if (!Answered(request, "sign-in"))
            return FinishSignIn(false);
        const nlohmann::json json = nlohmann::json::parse(request.body(), nullptr, false);
        // The order matters: reading a missing key from a const json object is undefined, so
        // contains() must come before each lookup. A discarded parse already fails is_object().
        const bool valid = json.is_object() && json.contains("id") && json["id"].is_string() &&
                           IsValidCloudKey(json["id"].get<std::string>()) && json.contains("secret") &&
                           json["secret"].is_string();
        if (!valid) {
            SayGarbage();
            return FinishSignIn(false);
        }
        // Set before FinishSignIn(), whose waiters may send authenticated requests at once, as the
        // automatic load from Initialize() does.
        m_account = AccountCredentials{json["id"].get<std::string>(), json["secret"].get<std::string>()};
        if (!m_store || !m_store->Store(*m_account))
            SayOnce("store", "the game-services account could not be stored; it lasts for this run only");
        FinishSignIn(true);
    });
}

// State is updated before any callback, so callbacks see the new isSignedIn(). A failed first
// attempt raises onSignInFailed but not onSignedInChanged, since false to false is no change.
void ServerCloud::FinishSignIn(bool signedIn) {
    m_signingIn = false;
    const bool changed = signedIn != m_signedIn;
    m_signedIn = signedIn;
    std::vector<std::function<void(bool)>> waiters;
    // The list is emptied before the waiters run: one that calls SignIn() again after a failure
    // adds to the member list, not to the one being walked.
    waiters.swap(m_signInWaiters);
    if (!signedIn && m_events.onSignInFailed)
        m_events.onSignInFailed();
    if (changed && m_events.onSignedInChanged)
        m_events.onSignedInChanged(signedIn);
    for (const auto& waiter : waiters)
        waiter(signedIn);
}

// For a key already made, the existing variable is returned and the policy, initial and default
// values passed here are ignored.
std::shared_ptr<CloudVariable> ServerCloud::CreateVariable(const std::string& key, CloudPolicy policy,
                                                           const CloudScalar& initial,
                                                           const CloudScalar& defaultValue) {
    auto found = m_variables.find(key);
    if (found != m_variables.end())
        return found->second;
    if (!IsValidCloudKey(key))
        SayOnce("key:" + key, "the cloud variable \"" + key +
                                  "\" has a key the server cannot keep; it stays on this device");
    auto variable = std::make_shared<CloudVariable>(key, policy, initial, defaultValue);
    m_variables.emplace(key, variable);
    return variable;
}

// Used for the replies to both saves and loads. The whole list is read before anything is merged,
// so one bad item returns false with no variable changed. `changed` receives the keys whose merge
// altered the local value.
bool ServerCloud::MergeReply(const std::string& body, std::vector<std::string>& changed) {
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("variables") ||
        !json["variables"].is_array())
        return false;
    std::vector<CloudWireVariable> incoming;
    for (const nlohmann::json& item : json["variables"]) {
        std::string error;
        auto variable = FromWire(item, error);
        if (!variable)
            return false;
        incoming.push_back(std::move(*variable));
    }
    for (const CloudWireVariable& remote : incoming) {
        const auto found = m_variables.find(remote.key);
        if (found == m_variables.end())
            continue; // a variable this game does not make
        CloudVariable& local = *found->second;
        // The index tells which type the variant holds. A mismatch skips this one variable and
        // does not make the reply a failure.
        if (local.value().index() != remote.entry.value.index()) {
            SayOnce("type:" + remote.key, "the server holds the cloud variable \"" + remote.key + "\" as a " +
                                              CloudTypeName(remote.entry.value) + ", not a " +
                                              CloudTypeName(local.value()) + "; this device's value is kept");
            continue;
        }
        // The merge must come before the comparison below. If it keeps a local 90 over the
        // server's 80, the entries differ and the variable is not marked clean; the same holds for
        // a value written while a save was under way.
        if (local.Merge(remote.entry))
            changed.push_back(remote.key);
        // What the server holds exactly needs no upload.
        if (SameEntry(local.entry(), remote.entry))
            local.MarkClean();
    }
    return true;
}

// The reply carries the server's variables, so a save also merges like a load and can raise
// onNewCloudValues.
void ServerCloud::Save() {
    auto fail = [this] {
        if (m_events.onCloudSaveComplete)
            m_events.onCloudSaveComplete(false);
    };
    // m_signedIn also guarantees that m_account is set, which the path below dereferences.
    if (!m_signedIn || !m_cloudSaveEnabled) {
        Later(fail);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    // Sends every variable with a valid key, clean or not, with its value at the time of this
    // call.
    for (const auto& [key, variable] : m_variables)
        if (IsValidCloudKey(key))
            list.push_back(ToWire(CloudWireVariable{key, variable->policy(), variable->entry()}));
    const std::string body = nlohmann::json{{"variables", std::move(list)}}.dump();
    Send("/cloud/" + m_account->id, &body, true, [this](const HttpRequest& request) {
        bool ok = Answered(request, "save");
        std::vector<std::string> changed;
        if (ok && !MergeReply(request.body(), changed)) {
            SayGarbage();
            ok = false;
        }
        // A save can be partly kept: one refused key makes it report failure, though the other
        // variables have been merged already.
        if (ok) {
            const nlohmann::json json = nlohmann::json::parse(request.body(), nullptr, false);
            const auto refused = json.find("refused");
            if (refused != json.end() && refused->is_array()) {
                for (const nlohmann::json& key : *refused) {
                    const std::string name = key.is_string() ? key.get<std::string>() : key.dump();
                    SayOnce("refused:" + name,
                            "the server keeps the cloud variable \"" + name +
                                "\" as another type; this device's value of it is not saved");
                    ok = false;
                }
            }
        }
        // Raised whatever `ok` says, because the merged values are already in the variables, and
        // before the completion, so its handler finds the owner informed.
        if (!changed.empty() && m_events.onNewCloudValues)
            m_events.onNewCloudValues(changed);
        if (m_events.onCloudSaveComplete)
            m_events.onCloudSaveComplete(ok);
    });
}

void ServerCloud::Load() {
    LoadThen(nullptr);
}

// `after` runs once on every path, behind the load events; Initialize() relies on that to report
// readiness last.
void ServerCloud::LoadThen(std::function<void(bool)> after) {
    if (!m_signedIn || !m_cloudSaveEnabled) {
        Later([this, after] {
            if (m_events.onCloudLoadComplete)
                m_events.onCloudLoadComplete(false);
            if (after)
                after(false);
        });
        return;
    }
    Send("/cloud/" + m_account->id, nullptr, true, [this, after](const HttpRequest& request) {
        bool ok = Answered(request, "load");
        std::vector<std::string> changed;
        if (ok && !MergeReply(request.body(), changed)) {
            SayGarbage();
            ok = false;
        }
        if (!changed.empty() && m_events.onNewCloudValues)
            m_events.onNewCloudValues(changed);
        if (m_events.onCloudLoadComplete)
            m_events.onCloudLoadComplete(ok);
        if (after)
            after(ok);
    });
}

// A refused score sends nothing and answers false from the next Poll(). Zero is accepted. The id
// becomes part of the request path, hence the key check.
void ServerCloud::SubmitScore(const std::string& id, std::int64_t score, std::function<void(bool)> done) {
    if (!m_signedIn || score < 0 || !IsValidCloudKey(id)) {
        if (done)
            Later([done] { done(false); });
        return;
    }
    const std::string body = nlohmann::json{{"score", score}}.dump();
    Send("/leaderboards/" + id + "/scores", &body, true, [this, done](const HttpRequest& request) {
        bool ok = Answered(request, "score submission");
        if (ok) {
            const nlohmann::json json = nlohmann::json::parse(request.body(), nullptr, false);
            // An HTTP success is not enough: the score counts as kept only when the reply holds an
            // integer "submission".
            ok = json.is_object() && json.contains("submission") && json["submission"].is_number_integer();
            if (!ok)
                SayGarbage();
        }
        if (done)
            done(ok);
    });
}

// A count outside 1 to 100 is refused, not clamped: 0 and 101 both fail without a request. On
// failure `done` gets an empty page. The page passed may be a temporary, so `done` must copy what
// it keeps.
void ServerCloud::LoadScores(const std::string& id, int count,
                             std::function<void(bool success, const LeaderboardPage&)> done) {
    if (!m_signedIn || count < 1 || count > 100 || !IsValidCloudKey(id)) {
        if (done)
            Later([done] { done(false, LeaderboardPage{}); });
        return;
    }
    Send("/leaderboards/" + id + "?count=" + std::to_string(count), nullptr, true,
         [this, done](const HttpRequest& request) {
             std::optional<LeaderboardPage> page;
             if (Answered(request, "leaderboard load")) {
                 page = PageFromJson(request.body());
                 if (!page)
                     SayGarbage();
             }
             if (done)
                 done(page.has_value(), page.value_or(LeaderboardPage{}));
         });
}

// Ended calls leave m_calls before their finishers run, because a finisher may call Send(), and
// growing the list during the walk could invalidate the iterator. A request sent that way is first
// polled on the next Poll().
void ServerCloud::Poll() {
    std::vector<Call> finished;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (it->request->Poll() != HttpRequest::State::Running) {
            finished.push_back(std::move(*it));
            it = m_calls.erase(it);
        } else {
            ++it;
        }
    }
    for (Call& call : finished)
        call.finish(*call.request);
    std::vector<std::function<void()>> completions;
    // Swapped out after the finishers, so what they queued with Later() still runs in this Poll(),
    // while anything a completion queues waits for the next one.
    completions.swap(m_completions);
    for (const auto& completion : completions)
        completion();
}

} // namespace Platform
