// Preference store costs: a read answers from memory; a write returns once it is committed to
// disk (WAL, synchronous=FULL), so its time is mostly the file system's sync. The database lives
// in the system's temporary folder; run on the device's own storage for device figures.

#include "engine/prefs/PlayerPrefs.h"
#include "platform/storage/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A scratch database with a hundred keys beside the one measured, removed afterwards.
class ScratchDatabase {
public:
    ScratchDatabase() {
        m_folder = std::filesystem::temp_directory_path() / ("zibber-bench-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Engine::PlayerPrefs::Open(m_folder / "prefs.db");
        for (int i = 0; i < 100; ++i)
            Engine::PlayerPrefs::SetString("PREFS_FILLER_" + std::to_string(i), std::string(40, 'f'));
    }
    ~ScratchDatabase() {
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(m_folder);
    }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

void BM_PlayerPrefsGetInt(benchmark::State& state) {
    ScratchDatabase database;
    Engine::PlayerPrefs::SetInt("PREFS_FRAME_RATE", 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt("PREFS_FRAME_RATE", 0));
}
BENCHMARK(BM_PlayerPrefsGetInt);

void BM_PlayerPrefsGetString(benchmark::State& state) {
    ScratchDatabase database;
    Engine::PlayerPrefs::SetString("PREFS_CONTROLLER_TYPE", std::string(32, 'x'));
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::PlayerPrefs::GetString("PREFS_CONTROLLER_TYPE"));
}
BENCHMARK(BM_PlayerPrefsGetString);

void BM_PrefsStoreGetInt(benchmark::State& state) {
    ScratchDatabase database;
    Platform::PrefsStore store(database.folder() / "direct.db");
    for (int i = 0; i < 100; ++i)
        store.Set("PREFS_FILLER_" + std::to_string(i), std::string(40, 'f'));
    store.Set("PREFS_FRAME_RATE", std::int32_t{60});
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Get<std::int32_t>("PREFS_FRAME_RATE"));
}
BENCHMARK(BM_PrefsStoreGetInt);

void BM_PlayerPrefsSetIntDurable(benchmark::State& state) {
    ScratchDatabase database;
    std::int32_t value = 0;
    for (auto _ : state) {
        if (!Engine::PlayerPrefs::SetInt("PREFS_FRAME_RATE", ++value)) {
            state.SkipWithError("write was not committed");
            break;
        }
    }
}
BENCHMARK(BM_PlayerPrefsSetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_PlayerPrefsSetStringDurable(benchmark::State& state) {
    ScratchDatabase database;
    std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    std::size_t round = 0;
    for (auto _ : state) {
        value[round++ % value.size()] ^= 1;
        if (!Engine::PlayerPrefs::SetString("CLOUD_BEST_RECORD", value)) {
            state.SkipWithError("write was not committed");
            break;
        }
    }
}
BENCHMARK(BM_PlayerPrefsSetStringDurable)->Arg(64)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
