/*
 * Checks how an audio source keeps its clocks and what it asks of the audio device. Most tests
 * step a source by hand with Advance and compare its state with the record kept by a fake device,
 * which is installed as the current one; some run with no fake at all, since the source does its
 * own timekeeping. The fake has no clock, so a voice falls silent there only when the source stops
 * or pauses it. The last test lets the frame loop do the advancing.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Engine::AudioClip;
using Engine::AudioClipRef;
using Engine::AudioDevice;
using Engine::AudioSource;
using Engine::SceneObject;
using Engine::VoiceId;
using Engine::VoiceParams;

// Records what the sources ask of the hardware.
class FakeDevice final : public AudioDevice {
public:
    // A stopped voice keeps its entry, so a test can still read its clip and last parameters.
    struct Voice {
        std::string clip;
        VoiceParams params;
        bool playing = true;
        bool paused = false;
    };
    std::map<VoiceId, Voice> voices;
    // Holds only starts and stops, in order; pauses and parameter changes show in voices instead.
    std::vector<std::string> calls;

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override {
        // Numbers rise from 1 and are not reused, so the first sound a test plays is voice 1.
        const VoiceId id = m_next++;
        voices[id] = Voice{clip.name(), params};
        calls.push_back("Play " + clip.name());
        return id;
    }
    void Stop(VoiceId voice) override {
        // at throws for a number this device never gave out, so a source that uses a foreign voice
        // fails the test instead of quietly adding an entry.
        voices.at(voice).playing = false;
        calls.push_back("Stop " + voices.at(voice).clip);
    }
    void Pause(VoiceId voice) override { voices.at(voice).paused = true; }
    void Resume(VoiceId voice) override { voices.at(voice).paused = false; }
    void SetVolume(VoiceId voice, float volume) override { voices.at(voice).params.volume = volume; }
    void SetPitch(VoiceId voice, float pitch) override { voices.at(voice).params.pitch = pitch; }
    void SetLoop(VoiceId voice, bool loop) override { voices.at(voice).params.loop = loop; }
    // Counts voices that are neither stopped nor paused. A clip that has run out still counts
    // until the source calls Stop for it.
    int Sounding() const {
        int n = 0;
        for (const auto& [id, voice] : voices)
            n += voice.playing && !voice.paused ? 1 : 0;
        return n;
    }

private:
    VoiceId m_next = 1;
};

class AudioSourceTest : public CoreTest::CoreTest {
protected:
    void TearDown() override {
        // The fakes are locals of the test bodies and already destroyed here, so the pointer is
        // cleared before the base teardown can reach one through it.
        AudioDevice::current(nullptr);
        CoreTest::CoreTest::TearDown();
    }
    // Builds a source whose playOnAwake and clip are set before its object becomes active, so that
    // waking sees the final values; with playOnAwake true and a clip, it is playing on return.
    static AudioSource* Source(bool playOnAwake = false, AudioClipRef clip = nullptr) {
        SceneObject* object = SceneObject::Create("Speaker");
        object->SetActive(false); // set up before it wakes, as a scene would
        AudioSource* source = object->AddComponent<AudioSource>();
        source->playOnAwake(playOnAwake);
        source->clip(std::move(clip));
        object->SetActive(true);
        return source;
    }
    // Lengths of 2 s and 0.25 s are what the sums in the tests rest on.
    const AudioClipRef m_song = AudioClip::Create("song", 2.0f, 44100);
    const AudioClipRef m_pop = AudioClip::Create("pop", 0.25f, 22050);
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLengthAndLoopingClipWraps) {
    AudioSource* source = Source();
    source->clip(m_song);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Advance(1.5f);
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
    EXPECT_TRUE(source->isPlaying());
    // 1.5 + 0.6 = 2.1 s passes the end at 2 s: the source stops and its time goes back to 0
    // instead of staying at the end.
    source->Advance(0.6f);
    EXPECT_FALSE(source->isPlaying()) << "2.1 s of a 2 s clip";
    EXPECT_EQ(source->time(), 0.0f);

    source->loop(true);
    source->pitch(2.0f);
    source->Play();
    // 1.25 s at pitch 2 is 2.5 s of clip; less one full length of 2 s, that leaves 0.5 s.
    source->Advance(1.25f); // 2.5 s of clip at double speed
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    // The seek is clamped to the clip's length even though the source loops, so 9 gives 2 and is
    // not wrapped.
    source->time(9.0f);
    EXPECT_FLOAT_EQ(source->time(), 2.0f) << "a seek stays inside the clip";
    source->clip(m_pop);
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioSourceTest, DelayedPlayIsPlayingWhileItWaitsAndStartsAfterTheDelay) {
    FakeDevice device;
    AudioDevice::current(&device);
    AudioSource* source = Source();
    source->clip(m_song);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->delayRemaining(), 0.5f);
    source->Advance(0.3f);
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(device.calls.empty()) << "no voice before the delay ends";
    // 0.2 s of the delay was left, so this 0.3 s step ends it and carries the other 0.1 s into the
    // clip.
    source->Advance(0.3f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-6f) << "the rest of the step after the delay";
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Play song"}));

    source->clip(nullptr);
    source->PlayDelayed(1.0f);
    EXPECT_FALSE(source->isPlaying()) << "nothing to play";
    source->clip(m_song);
    // A negative delay counts as none, and the source starts straight away.
    source->PlayDelayed(-1.0f);
    EXPECT_EQ(source->delayRemaining(), 0.0f) << "no delay: at once";
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    FakeDevice device;
    AudioDevice::current(&device);
    AudioSource* source = Source();
    source->volume(0.8f);
    source->PlayOneShot(m_pop, 0.5f);
    // Puts the first pop 0.1 s ahead of the second, so that a later step can end one and not the
    // other.
    source->Advance(0.1f);
    source->PlayOneShot(m_pop);
    // A null clip is ignored: it adds neither a live one-shot nor to the count.
    source->PlayOneShot(nullptr);
    ASSERT_EQ(source->oneShots().size(), 2u);
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_TRUE(source->isPlaying()) << "one-shots alone make a source busy";
    EXPECT_EQ(source->clip(), nullptr) << "a one-shot leaves the main clip alone";
    // Voice 1 is the first pop: source volume 0.8 times the one-shot's own 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(device.voices.at(1).params.volume, 0.4f);
    EXPECT_EQ(device.Sounding(), 2);

    source->clip(m_song);
    source->Play();
    EXPECT_EQ(source->oneShots().size(), 2u) << "Play does not cut the one-shots";
    // The first pop reaches 0.1 + 0.2 = 0.3 s, past its 0.25 s, and is removed; the second is at
    // 0.2 s and goes on.
    source->Advance(0.2f); // the first pop is done at 0.3 s
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(source->oneShots()[0].time, 0.2f);
    EXPECT_EQ(device.Sounding(), 2) << "the second pop and the song";
    source->Stop();
    EXPECT_TRUE(source->oneShots().empty());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.Sounding(), 0);
    // oneShotCount is a running total of those started, so it stays at 2 after Stop has emptied
    // the live list.
    EXPECT_EQ(source->oneShotCount(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsEveryClockUntilUnPause) {
    FakeDevice device;
    AudioDevice::current(&device);
    AudioSource* source = Source();
    source->clip(m_song);
    source->Play();
    source->PlayOneShot(m_pop);
    source->Advance(0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_EQ(device.Sounding(), 0);
    // Far longer than both clips: if any clock ran during the pause, the song and the pop would be
    // over by UnPause.
    source->Advance(5.0f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.1f);
    ASSERT_EQ(source->oneShots().size(), 1u) << "the pop waited too";
    // Both voices are resumed on the device, the one-shot's as well as the main clip's.
    EXPECT_EQ(device.Sounding(), 2);

    source->Stop();
    // Pausing a stopped source must not leave a pause behind.
    source->Pause(); // nothing plays: nothing to hold
    EXPECT_FALSE(source->isPaused());
    source->Play();
    source->Pause();
    source->Play(); // Play starts over and releases the pause
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlayAndEnablingHonoursPlayOnAwake) {
    AudioSource* source = Source(true, m_song);
    EXPECT_TRUE(source->isPlaying()) << "played on awake";
    source->enabled(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling stops it";
    source->Play();
    source->PlayOneShot(m_pop);
    EXPECT_FALSE(source->isPlaying());
    // Refused one-shots are not counted, unlike those that were started and later stopped.
    EXPECT_EQ(source->oneShotCount(), 0u);
    // The Play refused while disabled is not kept for later; it is playOnAwake that starts the
    // clip again, as on the first waking.
    source->enabled(true);
    EXPECT_TRUE(source->isPlaying()) << "enabled again with playOnAwake";

    AudioSource* quiet = Source(false, m_song);
    EXPECT_FALSE(quiet->isPlaying());
    quiet->sceneObject()->SetActive(false);
    quiet->Play();
    EXPECT_FALSE(quiet->isPlaying()) << "an inactive object is silent";
}

TEST_F(AudioSourceTest, DeviceHearsVolumeMuteAndLoopAndNeverStaleVoices) {
    FakeDevice first;
    AudioDevice::current(&first);
    AudioSource* source = Source();
    source->clip(m_song);
    source->Play();
    source->volume(1.7f);
    // Volumes above 1 are clamped, so 1.7 is stored as 1.
    EXPECT_EQ(source->volume(), 1.0f);
    source->mute(true);
    source->loop(true);
    // The reference stays valid while the map lives, so the checks read the voice's current
    // parameters.
    const FakeDevice::Voice& voice = first.voices.at(source->voice());
    EXPECT_EQ(voice.params.volume, 0.0f);
    EXPECT_TRUE(voice.params.loop);
    source->mute(false);
    // Muting sends 0 to the device but leaves the source's own volume alone, so unmuting brings
    // back 1.
    EXPECT_EQ(first.voices.at(source->voice()).params.volume, 1.0f);

    // Both fakes number their voices from 1, so a number alone cannot tell whose voice it is: the
    // source has to remember the device as well.
    FakeDevice second;
    AudioDevice::current(&second);
    source->Stop(); // the voice belongs to the first device: the second is not asked about it
    EXPECT_TRUE(second.calls.empty());
    source->Play();
    EXPECT_EQ(second.calls, (std::vector<std::string>{"Play song"}));
}

TEST_F(AudioSourceTest, TheFrameLoopAdvancesSourcesByRealTimeEvenWhenGameTimeStops) {
    AudioSource* source = Source();
    source->clip(AudioClip::Create("blip", 0.1f, 8000));
    source->Play();
    // The scale is shared engine state, so the test sets it back to 1 at its end.
    Engine::Time::timeScale(0.0f);
    for (int frame = 0; frame < 5; ++frame) // the built-in clock: 1/60 s a frame
        Engine::Runtime::Step();
    // Five frames give about 0.083 s, short of the 0.1 s clip. The tolerance covers the rounding
    // of the summed steps.
    EXPECT_NEAR(source->time(), 5.0f / 60.0f, 1e-4f);
    Engine::Runtime::Step();
    EXPECT_FALSE(source->isPlaying()) << "6/60 s covers the 0.1 s clip";
    Engine::Time::timeScale(1.0f);
}

} // namespace
