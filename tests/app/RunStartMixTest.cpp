// The loudest moment of the game's sound, the start effect landing on the playing music, heard
// through the same path as in the play window: the bank rendered into the SDL audio device, the
// game's sound manager following the run, SDL_mixer summing the voices and the limiter on the
// final mix. No device is needed: SDL's disk driver writes the final mix to a file.

#include "game/sound/GameSounds.h"
#include "game/sound/NSoundManager.h"
#include "game/run/PlayManager.h"

#include "support/WorldFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixLimiter.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Zibber::GameSounds;

class RunStartMixTest : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::PlayerPrefs::Open({}); // switches at their defaults: music and sounds on
        m_capture = std::filesystem::temp_directory_path() / ("zibber-mix-" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_capture.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1); // a 21 ms chunk every 5 ms: faster than real time
    }
    void TearDown() override {
        Engine::Runtime::Reset(); // the sources stop their voices
        GameSounds::Clear();
        if (Engine::AudioDevice::current() == m_audio.get())
            Engine::AudioDevice::current(nullptr);
        m_audio.reset(); // closes the capture
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove(m_capture, ignored);
        WorldFixture::TearDown();
    }

    std::uintmax_t capturedBytes() const {
        std::error_code ignored;
        const std::uintmax_t size = std::filesystem::file_size(m_capture, ignored);
        return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
    }

    // The final mix from byte `from` of the capture on, as interleaved float samples.
    std::vector<float> Captured(std::uintmax_t from) const {
        std::ifstream file(m_capture, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(from - from % (2 * sizeof(float))));
        std::vector<float> samples;
        float sample = 0.0f;
        while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
            samples.push_back(sample);
        return samples;
    }

    std::filesystem::path m_capture;
    std::unique_ptr<Engine::Sdl::SdlAudio> m_audio;
};

TEST_F(RunStartMixTest, TheStartEffectOnThePlayingMusicNeitherClipsNorSitsOffCentre) {
    m_audio = Engine::Sdl::SdlAudio::Open();
    ASSERT_NE(m_audio, nullptr);
    ASSERT_EQ(m_audio->driver(), "disk");
    ASSERT_EQ(m_audio->channels(), 2);
    Engine::AudioDevice::current(m_audio.get());
    Engine::Sdl::SdlAudio* audio = m_audio.get();
    GameSounds::Build([audio](std::string name, const Engine::Synth::PcmBuffer& pcm) {
        return audio->Load(std::move(name), pcm);
    });
    Zibber::NSoundManager::Create();
    Engine::Runtime::Step(); // the lobby music starts

    Zibber::PlayManager::ReqStartPlay(); // the playing music, and the start effect on top
    const std::uintmax_t start = capturedBytes();
    const std::uintmax_t wanted = start + static_cast<std::uintmax_t>(1.5 * m_audio->frequency()) * 2 * sizeof(float);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (capturedBytes() < wanted && std::chrono::steady_clock::now() < deadline) {
        m_audio->Update();
        SDL_Delay(10);
    }
    const int frequency = m_audio->frequency();
    Engine::Runtime::Reset();
    m_audio.reset(); // the last chunk reaches the file

    const std::vector<float> mix = Captured(start);
    ASSERT_GE(mix.size(), static_cast<std::size_t>(1.5 * frequency) * 2) << "1.5 s of the run's start";
    float peak = 0.0f;
    std::size_t clipped = 0;
    double sums[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < mix.size(); ++i) {
        peak = std::max(peak, std::fabs(mix[i]));
        clipped += std::fabs(mix[i]) >= 1.0f;
        sums[i % 2] += mix[i];
    }
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    EXPECT_LE(peak, Engine::MixLimiter::Settings{}.ceiling + 1e-6f);
    EXPECT_GT(peak, 0.5f) << "the music and the effect are heard";
    for (const double sum : sums)
        EXPECT_LT(std::fabs(sum / static_cast<double>(mix.size() / 2)), 0.002) << "offset, share of full scale";
}

} // namespace
