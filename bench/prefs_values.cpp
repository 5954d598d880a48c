// Costs of the typed preference values over the protected store: a PrefsInt read (keyed lookup,
// the engine store's text, the cached opened entry), a PrefsInt write and a PrefsData<T> write
// (serialise, seal, Base64, store). "Memory" runs keep the engine's store in memory to show this
// layer's own cost; "Disk" runs commit every write to a database file in the system's temporary
// folder, so their time is mostly the file system's sync.

#include "engine/device/Application.h"
#include "engine/math/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/persistence/PrefsData.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/persistence/SecurePrefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A scratch data folder with a fresh installation key and store, removed afterwards.
class ScratchData {
public:
    explicit ScratchData(bool onDisk) {
        m_folder =
            std::filesystem::temp_directory_path() / ("zibber-bench-values-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Engine::Application::persistentDataPath(m_folder);
        Engine::PlayerPrefs::Open(onDisk ? m_folder / "prefs.db" : std::filesystem::path());
        Tolvan::SecurePrefs::Reset();
        for (int i = 0; i < 100; ++i)
            Tolvan::SecurePrefs::SetInt("PREFS_FILLER_" + std::to_string(i), i);
    }
    ~ScratchData() {
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::Application::persistentDataPath({});
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

// A small record of the kind games keep in PrefsData: a name, a position and a few numbers.
struct SavedSpot {
    std::string name;
    Engine::Vector3 position;
    std::vector<int> counts;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedSpot, name, position, counts)

void BM_PrefsIntRead(benchmark::State& state) {
    ScratchData data(state.range(0) != 0);
    Tolvan::PrefsInt frameRate("PREFS_FRAME_RATE", 0);
    frameRate.Value(60);
    for (auto _ : state)
        benchmark::DoNotOptimize(frameRate.Value());
}
BENCHMARK(BM_PrefsIntRead)->ArgName("disk")->Arg(0)->Arg(1);

void BM_PrefsIntWrite(benchmark::State& state) {
    ScratchData data(state.range(0) != 0);
    Tolvan::PrefsInt frameRate("PREFS_FRAME_RATE", 0);
    std::int32_t next = 1;
    for (auto _ : state)
        frameRate.Value(next++); // always a change, so always a write
}
BENCHMARK(BM_PrefsIntWrite)->ArgName("disk")->Arg(0)->Arg(1);

void BM_PrefsDataWrite(benchmark::State& state) {
    ScratchData data(state.range(0) != 0);
    Tolvan::PrefsData<SavedSpot> spot("PREFS_SAVED_SPOT", SavedSpot{});
    const SavedSpot value{"checkpoint", {12.5f, -3.0f, 0.25f}, {3, 1, 4, 1, 5}};
    for (auto _ : state)
        spot.Value(value); // unchanged, written every time
}
BENCHMARK(BM_PrefsDataWrite)->ArgName("disk")->Arg(0)->Arg(1);

// The engine store's own read, for comparison with BM_PrefsIntRead.
void BM_PlayerPrefsIntRead(benchmark::State& state) {
    ScratchData data(false);
    Engine::PlayerPrefs::SetInt("PREFS_FRAME_RATE_PLAIN", 60);
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt("PREFS_FRAME_RATE_PLAIN", 0));
}
BENCHMARK(BM_PlayerPrefsIntRead);

} // namespace

BENCHMARK_MAIN();
