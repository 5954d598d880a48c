// `zibber serve` killed with SIGKILL at random moments during a stream of score submissions
// restarts on a consistent database that holds every submission it acknowledged.
#include "server/ServerDatabase.h"

#include "platform/crypto/Base64.h"
#include "platform/http/HttpRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Platform::HttpRequest;

// A `zibber serve --port 0 --db PATH` child and the address it printed.
struct ServeProcess {
    // Above 0 only while there is a child to kill and reap; a failed pipe or fork leaves it at -1,
    // and so does Kill.
    pid_t pid = -1;
    // Stays empty when the child could not start or its first line lacks the expected prefix, so
    // the test checks it before sending anything.
    std::string baseUrl;

    explicit ServeProcess(const std::filesystem::path& database) {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid = fork();
        // The child's standard output becomes the pipe. Both original descriptors are closed, so
        // the copy on standard output is the only write end it carries into the new program.
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(ZIBBER_BINARY, ZIBBER_BINARY, "serve", "--port", "0", "--db", database.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // inherited from the test process, which must not run or be flushed twice.
            _exit(127);
        }
        // Without this the parent would hold a write end itself, and fgets would wait forever on a
        // child that died before printing its line.
        close(out[1]);
        FILE* pipe = fdopen(out[0], "r");
        std::array<char, 256> line{};
        // Blocks until the server has printed its address, so requests sent after construction
        // find a server that has announced itself.
        if (pipe != nullptr && fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
            const std::string text = line.data();
            // The prefix is 27 characters long: with the newline at index 48, the address is the
            // 48 - 27 = 21 characters between them.
            const std::string prefix = "zibber serve: listening on ";
            if (text.rfind(prefix, 0) == 0)
                baseUrl = text.substr(prefix.size(), text.find('\n') - prefix.size());
        }
        // Closes out[0] too, which the stream took over in fdopen.
        if (pipe != nullptr)
            fclose(pipe);
    }
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Waiting reaps the child, so the process is gone before the caller opens the database
            // it was writing.
            waitpid(pid, nullptr, 0);
            // Makes a second call do nothing: the destructor runs after the test's own Kill and
            // must not signal a process number that may have been reused.
            pid = -1;
        }
    }
    ~ServeProcess() { Kill(); }
};

std::unique_ptr<HttpRequest> Send(const std::string& url, const std::string& body, const std::string& auth) {
    const Platform::HttpPost post{"application/json", body};
    Platform::HttpHeaders headers;
    // Account creation passes an empty auth, as there are no credentials yet, and then no header
    // is added.
    if (!auth.empty())
        headers.push_back(auth);
    return std::make_unique<HttpRequest>(url, &post, headers, Platform::HttpLimits{1000, 2000});
}

TEST(ServeKill, RestartsConsistentWithEveryAcknowledgedSubmission) {
    // The process number keeps test processes running at once out of each other's folders;
    // remove_all clears what an earlier process with the same number left.
    const auto folder = std::filesystem::temp_directory_path() / ("zibber-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto database = folder / "services.db";
    // The fixed seed repeats the same series of delays on each run, though where the server is in
    // its work at each kill still varies.
    std::mt19937 random(12345);
    // Filled in the first cycle and reused in the others, so the account too has to survive the
    // kills.
    std::string auth;
    // Grows over all cycles and is checked in full after each kill, so a submission lost several
    // restarts later is noticed as well.
    std::vector<std::int64_t> acknowledged;
    std::int64_t nextScore = 1;
    constexpr int kKills = 30;
    for (int cycle = 0; cycle < kKills; ++cycle) {
        // Each cycle starts a new server on the same database. Its port may differ, so requests
        // are built from this cycle's baseUrl.
        ServeProcess serve(database);
        ASSERT_FALSE(serve.baseUrl.empty()) << "the server did not start after kill " << cycle;
        if (auth.empty()) {
            auto create = Send(serve.baseUrl + "/accounts", "{}", "");
            while (create->Poll() == HttpRequest::State::Running)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // With exceptions turned off, a bad body gives a discarded value, which is not an
            // object and fails the assertion below with the request's error.
            const nlohmann::json account = nlohmann::json::parse(create->body(), nullptr, false);
            ASSERT_TRUE(account.is_object()) << create->error();
            const std::string pair =
                account["id"].get<std::string>() + ":" + account["secret"].get<std::string>();
            auth = "Authorization: Basic " +
                   Platform::Base64Encode(
                       std::span(reinterpret_cast<const std::uint8_t*>(pair.data()), pair.size()));
        }
        // Four submissions in flight at a time until a random moment, then SIGKILL mid-stream.
        const auto deadline =
            Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 60)(random));
        // Requests still here at the kill are dropped with the cycle. Their submissions may or may
        // not be stored, and the test claims nothing about them.
        std::vector<std::unique_ptr<HttpRequest>> inFlight;
        while (Clock::now() < deadline) {
            while (inFlight.size() < 4)
                inFlight.push_back(Send(serve.baseUrl + "/leaderboards/SURVIVAL_TIME/scores",
                                        nlohmann::json{{"score", nextScore++}}.dump(), auth));
            // The iterator moves on in one place per path: ++it for a running request, the result
            // of erase for a finished one.
            for (auto it = inFlight.begin(); it != inFlight.end();) {
                if ((*it)->Poll() == HttpRequest::State::Running) {
                    ++it;
                    continue;
                }
                const nlohmann::json reply = nlohmann::json::parse((*it)->body(), nullptr, false);
                // Only a successful reply carrying an id counts as acknowledged. For a body that
                // did not parse, contains is false, so the index below is not reached.
                if ((*it)->state() == HttpRequest::State::Succeeded && reply.contains("submission"))
                    acknowledged.push_back(reply["submission"].get<std::int64_t>());
                it = inFlight.erase(it);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        serve.Kill();

        std::string error;
        // Opened in the test process after the server is gone, and closed at the end of the cycle,
        // before the next server starts.
        auto reopened = Zibber::Server::ServerDatabase::Open(database, error);
        ASSERT_NE(reopened, nullptr) << "after kill " << cycle << ": " << error;
        std::string detail;
        ASSERT_TRUE(reopened->IntegrityCheck(detail)) << "after kill " << cycle << ": " << detail;
        for (const std::int64_t id : acknowledged)
            ASSERT_TRUE(reopened->SubmissionExists(id))
                << "acknowledged submission " << id << " lost at kill " << cycle;
    }
    // Guards against an empty pass: with no acknowledgements the loop over ids would check
    // nothing. At least 31 are needed over the 30 cycles.
    EXPECT_GT(acknowledged.size(), static_cast<std::size_t>(kKills)); // the stream did run
    std::filesystem::remove_all(folder);
}

} // namespace
