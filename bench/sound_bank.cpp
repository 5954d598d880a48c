// Sound bank costs: what the game's start pays for its clips (the lobby music and the popup click,
// rendered on their first ask), what the whole bank costs when made at once, and one music loop
// rendered at the mixer's full rate for comparison. The loader copies the samples, as the audio
// device's loader does before it converts them; the device's conversion itself is not included.

#include "game/sound/GameSounds.h"

#include "engine/synth/Presets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Zibber::GameSounds;

// Keeps a copy of the samples and makes a clip of their length, like a device loader.
Engine::AudioClipRef CopyingLoader(std::string name, const Engine::Synth::PcmBuffer& pcm) {
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(pcm.data()),
                                    static_cast<const std::uint8_t*>(pcm.data()) + pcm.bytes());
    benchmark::DoNotOptimize(bytes.data());
    const float seconds = static_cast<float>(pcm.frames()) / static_cast<float>(pcm.format.sampleRate);
    return Engine::AudioClip::Create(std::move(name), seconds, pcm.format.sampleRate);
}

void BM_SoundBankFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        GameSounds::Build(&CopyingLoader);
        benchmark::DoNotOptimize(GameSounds::Get(GameSounds::BGM_LOBBY));
        benchmark::DoNotOptimize(GameSounds::Get(GameSounds::POPUP_OPEN));
    }
    GameSounds::Clear();
    state.SetLabel("build + lobby music + popup click");
}
BENCHMARK(BM_SoundBankFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SoundBankWhole(benchmark::State& state) {
    for (auto _ : state) {
        GameSounds::Build(&CopyingLoader);
        GameSounds::Prepare();
    }
    GameSounds::Clear();
}
BENCHMARK(BM_SoundBankWhole)->Unit(benchmark::kMillisecond);

void BM_SoundBankHeadless(benchmark::State& state) {
    for (auto _ : state) {
        GameSounds::Build();
        GameSounds::Prepare();
    }
    GameSounds::Clear();
}
BENCHMARK(BM_SoundBankHeadless)->Unit(benchmark::kMicrosecond);

// Each clip on its own: the hitch its first ask costs (argument = index in the bank).
void BM_SoundBankClip(benchmark::State& state) {
    GameSounds::Build(&CopyingLoader);
    const std::string name = GameSounds::Names().at(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        GameSounds::Build(&CopyingLoader);
        benchmark::DoNotOptimize(GameSounds::Get(name));
    }
    GameSounds::Clear();
    state.SetLabel(name);
}
BENCHMARK(BM_SoundBankClip)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// The lobby loop at the mixer's own format, what rendering music at full rate would cost.
void BM_LobbyLoopAt48kStereo(benchmark::State& state) {
    const Engine::Synth::Sequence lobby = Engine::Synth::Presets::LobbyLoop();
    const Engine::Synth::Format format{48000, 2, Engine::Synth::SampleFormat::Int16};
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::Synth::Render(lobby, format));
}
BENCHMARK(BM_LobbyLoopAt48kStereo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
