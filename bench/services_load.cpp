// Load test of `zibber serve` on the loopback address: 10,000 leaderboard submissions from 16
// clients at once (16 accounts, each client keeping one submission in flight, as 16 phones
// would), all polled from one loop without blocking. Reports the throughput and the median and
// 99th percentile latency of a submission, and fails unless every submission was acknowledged
// and is in the database. The database is on disk with synchronous=FULL, in the system's
// temporary folder.

#include "server/ServerDatabase.h"
#include "server/ServicesServer.h"

#include "platform/gameservices/ServerCloud.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 16;
// Also the range of scores sent: each submission uses its own sequence number as its score, 0 to
// 9999.
constexpr int kSubmissions = 10000;
constexpr const char* kBoard = "LOAD_TEST";

// One simulated phone. Its callbacks set `ready` and clear `busy`; `busy` is what holds a client
// to one submission in flight, and `sentAt` belongs to that one.
struct Client {
    std::unique_ptr<Platform::ServerCloud> cloud;
    bool ready = false;
    bool busy = false;
    Clock::time_point sentAt;
};

// Sorts its own copy, so the caller's order is kept, and picks one real sample without
// interpolating. With 10,000 values, 0.5 gives index 5000 and 0.99 gives index 9900; the min keeps
// a fraction of 1.0 on the last value. `values` must not be empty.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    return values[at];
}

void BM_LeaderboardLoad(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zibber-bench-load-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        Zibber::Server::ServicesServer server;
        Zibber::Server::ServicesOptions options;
        options.dataFolder = folder;
        std::string error;
        if (!server.Start(options, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Sized once and never grown: the callbacks below hold references to these elements, which
        // a reallocation would leave dangling.
        std::vector<Client> clients(kClients);
        for (Client& client : clients) {
            client.cloud = std::make_unique<Platform::ServerCloud>(
                server.baseUrl(), std::make_shared<Platform::MemoryCredentialStore>());
            client.cloud->SignIn([&client](bool ok) { client.ready = ok; });
        }
        // Bounded wait for the sign-ins: 100,000 rounds of at least 100 microseconds, so ten
        // seconds or more. Each round polls every client, including those already signed in.
        for (int spins = 0; spins < 100000; ++spins) {
            bool all = true;
            for (Client& client : clients) {
                client.cloud->Poll();
                all = all && client.ready;
            }
            if (all)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        state.ResumeTiming();

        std::vector<double> millis;
        millis.reserve(kSubmissions);
        int sent = 0, acknowledged = 0, failed = 0;
        const auto start = Clock::now();
        // Refusals count towards the end too, otherwise a single failed submission would keep the
        // loop running for ever.
        while (acknowledged + failed < kSubmissions) {
            for (Client& client : clients) {
                if (!client.busy && sent < kSubmissions) {
                    client.busy = true;
                    client.sentAt = Clock::now();
                    client.cloud->SubmitScore(kBoard, sent++, [&](bool ok) {
                        // The latency runs until the callback, so it includes any wait for this
                        // loop to come round to the client again.
                        millis.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - client.sentAt).count());
                        (ok ? acknowledged : failed)++;
                        client.busy = false;
                    });
                }
                client.cloud->Poll();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        state.PauseTiming();
        // Stopped before the database is opened here, so the count comes from what the server left
        // in the file.
        server.Stop();
        auto database = Zibber::Server::ServerDatabase::Open(folder / "services.db", error);
        // -1 can't equal kSubmissions, so a database that does not open fails the run below.
        const std::int64_t stored = database ? database->SubmissionCount(kBoard) : -1;
        // Closes the database before its folder is deleted.
        database.reset();
        std::filesystem::remove_all(folder);
        state.counters["submissions_per_s"] = kSubmissions / seconds;
        state.counters["median_ms"] = Percentile(millis, 0.5);
        state.counters["p99_ms"] = Percentile(millis, 0.99);
        state.counters["acknowledged"] = acknowledged;
        state.counters["stored"] = static_cast<double>(stored);
        if (failed != 0 || stored != kSubmissions)
            state.SkipWithError("a submission was refused or lost");
        state.ResumeTiming();
    }
}
// One iteration is already 10,000 submissions. Real time, because this thread spends much of the
// run asleep, which CPU time would not show.
BENCHMARK(BM_LeaderboardLoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
