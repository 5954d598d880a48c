// One finished run against `zibber serve` on the loopback address, as the game does it: the best
// record's cloud variable is written, the cloud save is uploaded and the run's score submitted,
// until both complete (polled as a frame loop would, without blocking). Reports the median and
// 99th percentile of the whole round trip. The server's database is on disk with
// synchronous=FULL, in the system's temporary folder.

#include "server/ServicesServer.h"

#include "platform/gameservices/ServerCloud.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Polls `cloud` until `done` holds; false after ten seconds.
template <class Done> bool PollUntil(Platform::ServerCloud& cloud, Done done) {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > limit)
            return false;
        cloud.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    return values[at];
}

void BM_RecordPlayRoundTrip(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zibber-bench-rt-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Zibber::Server::ServicesServer server;
    Zibber::Server::ServicesOptions options;
    options.dataFolder = folder;
    std::string error;
    if (!server.Start(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Platform::ServerCloud cloud(server.baseUrl(), std::make_shared<Platform::MemoryCredentialStore>());
    bool ready = false;
    int saves = 0;
    bool lastSave = false;
    Platform::GameServicesEvents events;
    events.onInitializeComplete = [&] { ready = true; };
    events.onCloudSaveComplete = [&](bool ok) {
        ++saves;
        lastSave = ok;
    };
    cloud.SetEvents(events);
    auto best = cloud.CreateVariable("CLOUD_BEST_RECORD", Platform::CloudPolicy::Highest, 0.0f, 0.0f);
    cloud.Initialize(true, true, true);
    if (!PollUntil(cloud, [&] { return ready; }) || !cloud.isSignedIn()) {
        state.SkipWithError("no sign-in");
        return;
    }
    std::vector<double> millis;
    float time = 1.0f;
    std::int64_t nowMs = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        time += 0.5f;
        best->Write(time, ++nowMs);
        const int savesBefore = saves;
        int submitted = 0;
        bool submitOk = false;
        cloud.Save();
        cloud.SubmitScore("SURVIVAL_TIME", static_cast<std::int64_t>(time * 1000), [&](bool ok) {
            ++submitted;
            submitOk = ok;
        });
        if (!PollUntil(cloud, [&] { return saves > savesBefore && submitted > 0; }) || !lastSave ||
            !submitOk) {
            state.SkipWithError("a save or submission failed");
            break;
        }
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (!millis.empty()) {
        state.counters["median_ms"] = Percentile(millis, 0.5);
        state.counters["p99_ms"] = Percentile(millis, 0.99);
    }
    server.Stop();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordPlayRoundTrip)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
