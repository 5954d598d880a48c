// The mixer on SDL's dummy audio driver, which consumes samples in real time like a device.
#include "engine/backend/sdl/SdlAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/synth/Presets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Engine;
using Engine::Sdl::SdlAudio;

// A tone of `seconds`, at the synthesiser's default mono 44.1 kHz (the mixer converts it).
Synth::PcmBuffer Tone(float seconds) {
    Synth::Sequence s;
    s.tempo = 60.0f;
    s.tracks.push_back({{}, {{0.0f, seconds, 69.0f, 0.0f, 1.0f}}});
    return Synth::Render(s, {});
}

// Polls Update until `done` holds or two seconds pass.
template <class Fn> bool Eventually(SdlAudio& audio, Fn done) {
    for (int i = 0; i < 200; ++i) {
        audio.Update();
        if (done())
            return true;
        SDL_Delay(10);
    }
    return false;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_audio = SdlAudio::Open();
        ASSERT_NE(m_audio, nullptr);
    }
    std::unique_ptr<SdlAudio> m_audio;
};

TEST_F(SdlAudioTest, ClipsKeepTheirLengthThroughConversion) {
    EXPECT_EQ(m_audio->driver(), "dummy");
    EXPECT_FALSE(m_audio->isFallback()) << "dummy was asked for, not fallen back to";
    const AudioClipRef clip = m_audio->Load("tone", Tone(0.5f));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.6f, 1e-3f); // held part plus the release
    EXPECT_NE(clip->data(), 0u);
    const AudioClipRef music = m_audio->Load("lobby", Synth::Presets::LobbyLoop());
    EXPECT_NEAR(music->length(), Synth::DurationSeconds(Synth::Presets::LobbyLoop()), 1e-3);
    EXPECT_EQ(m_audio->Load("nothing", Synth::PcmBuffer{})->data(), 0u);
}

TEST_F(SdlAudioTest, OneShotsOverlapAndEnd) {
    const AudioClipRef clip = m_audio->Load("blip", Tone(0.05f));
    const VoiceId a = m_audio->Play(*clip, {});
    const VoiceId b = m_audio->Play(*clip, {0.5f});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(m_audio->activeVoices(), 2);
    EXPECT_NEAR(m_audio->VolumeOf(b), 0.5f, 0.01f);
    EXPECT_TRUE(Eventually(*m_audio, [&] { return m_audio->activeVoices() == 0; }));
    // Ended voices are forgotten: calls on them do nothing, even once their channel is reused.
    const VoiceId c = m_audio->Play(*clip, {0.25f});
    m_audio->SetVolume(a, 1.0f);
    m_audio->Stop(b);
    EXPECT_TRUE(m_audio->IsPlaying(c));
    EXPECT_NEAR(m_audio->VolumeOf(c), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(m_audio->VolumeOf(a), -1.0f);
}

TEST_F(SdlAudioTest, LoopsRepeatUntilStoppedOrUnlooped) {
    const AudioClipRef clip = m_audio->Load("beat", Tone(0.03f));
    const VoiceId loop = m_audio->Play(*clip, {1.0f, 1.0f, true});
    const VoiceId once = m_audio->Play(*clip, {});
    EXPECT_TRUE(Eventually(*m_audio, [&] { return !m_audio->IsPlaying(once); }));
    SDL_Delay(100); // several passes of the loop
    m_audio->Update();
    EXPECT_TRUE(m_audio->IsPlaying(loop));
    m_audio->SetLoop(loop, false);
    EXPECT_TRUE(Eventually(*m_audio, [&] { return !m_audio->IsPlaying(loop); }));

    // Started part-way, a loop plays the rest and then loops from the start.
    const VoiceId late = m_audio->Play(*clip, {1.0f, 1.0f, true, 0.02f});
    ASSERT_NE(late, 0u);
    SDL_Delay(150);
    m_audio->Update();
    EXPECT_TRUE(m_audio->IsPlaying(late));
    m_audio->Stop(late);
    EXPECT_FALSE(m_audio->IsPlaying(late));
    // Starting past the end of a clip plays nothing.
    EXPECT_EQ(m_audio->Play(*clip, {1.0f, 1.0f, false, 5.0f}), 0u);
}

TEST_F(SdlAudioTest, PauseAndZeroPitchHoldAVoice) {
    const AudioClipRef clip = m_audio->Load("tone", Tone(0.05f));
    const VoiceId voice = m_audio->Play(*clip, {});
    m_audio->Pause(voice);
    SDL_Delay(150);
    m_audio->Update();
    EXPECT_TRUE(m_audio->IsPlaying(voice)) << "held, not ended";
    m_audio->SetPitch(voice, 0.0f);
    m_audio->Resume(voice);
    SDL_Delay(150);
    m_audio->Update();
    EXPECT_TRUE(m_audio->IsPlaying(voice)) << "still held by pitch 0";
    m_audio->SetPitch(voice, 1.0f);
    EXPECT_TRUE(Eventually(*m_audio, [&] { return !m_audio->IsPlaying(voice); }));
}

TEST_F(SdlAudioTest, BusyVoicesRefuseAndForeignClipsDoNotPlay) {
    const AudioClipRef clip = m_audio->Load("long", Tone(2.0f));
    int started = 0;
    while (m_audio->Play(*clip, {}) != 0 && started < 100)
        ++started;
    EXPECT_EQ(started, Sdl::AudioDesc{}.voices);
    const AudioClipRef foreign = AudioClip::Create("elsewhere", 1.0f, 44100, 0);
    EXPECT_EQ(m_audio->Play(*foreign, {}), 0u);
}

// Audio sources reach the device once it is current: each one-shot gets its own voice.
TEST_F(SdlAudioTest, AudioSourcesPlayThroughTheDevice) {
    Runtime::Reset();
    AudioDevice::current(m_audio.get());
    const AudioClipRef clip = m_audio->Load("shot", Synth::Presets::BulletShot(0));
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    EXPECT_EQ(m_audio->activeVoices(), 2);
    source->Stop();
    EXPECT_EQ(m_audio->activeVoices(), 0);
    Runtime::Reset();
    m_audio.reset();
    EXPECT_EQ(AudioDevice::current(), nullptr) << "a closed device is not left current";
}

// No usable device: the dummy driver stands in, said in one line.
TEST(SdlAudioFallback, UnusableDriverFallsBackToDummyWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    auto audio = SdlAudio::Open();
    const std::string err = ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->isFallback());
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    const AudioClipRef clip = audio->Load("tone", Tone(0.05f));
    EXPECT_NE(audio->Play(*clip, {}), 0u) << "the game goes on with a silent device";
    audio.reset();
    // The override is gone: the next open uses what the environment asks for again.
    auto again = SdlAudio::Open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isFallback());
}

} // namespace
