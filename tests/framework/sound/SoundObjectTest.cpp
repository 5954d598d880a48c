/*
 * Takes a SoundObject, a channel that plays through the AudioSource on its own object, through its
 * play operations, pausing, and the on/off switch of its sound type. SetOn is static and works per
 * type: it reaches the channels through the handlers in that type's onToggle, so a channel's state
 * can change without a call on the channel itself. Playback time is moved by calling Advance on
 * the source, not by running frames; frames are run only to complete a destruction.
 */
#include "SoundFixture.h"

#include "engine/core/Runtime.h"

namespace SoundTest {
namespace {

using Tolvan::RegisteredBehaviour;
using Tolvan::SoundObjectBase;

using SoundChannel = SoundFixture;

TEST_F(SoundChannel, PlayOperationsFollowTheirRulesForClipLoopPitchAndVolume) {
    SoundObject* channel = MakeChannel(TYPE::SOUNDS);
    AudioSource* source = channel->audioSource();
    ASSERT_NE(source, nullptr);
    const AudioClipRef song = Clip("song", 4.0f);
    const AudioClipRef blip = Clip("blip", 0.2f);

    channel->PlayLoop(song, 0.4f);
    EXPECT_EQ(channel->clip(), song);
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
    EXPECT_TRUE(channel->isPlaying());

    // One-shots overlay the looping clip without replacing it, and several sound together.
    channel->pitch(2.0f);
    channel->PlayOnce(blip);
    EXPECT_FLOAT_EQ(channel->pitch(), 2.0f); // unchanged by the plain one-shot
    // A one-shot with a volume also resets the pitch to 1 and clears the loop flag. Its 0.5 scales
    // this one shot only; the channel's own volume stays at 0.4.
    channel->PlayOnce(blip, 0.5f);
    EXPECT_FLOAT_EQ(channel->pitch(), 1.0f);
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(channel->clip(), song);
    ASSERT_EQ(source->oneShots().size(), 2u);
    EXPECT_FLOAT_EQ(source->oneShots()[1].volumeScale, 0.5f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);

    // Missing clips are ignored by every play but PlayDelayed, which assigns it anyway.
    channel->PlayLoop(nullptr);
    channel->PlayOnce(nullptr);
    EXPECT_EQ(channel->clip(), song);
    EXPECT_EQ(source->oneShots().size(), 2u);

    channel->PlayLoop(song); // plain PlayLoop leaves the volume alone
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);

    channel->PlayDelayed(blip, 1.0f);
    EXPECT_EQ(channel->clip(), blip);
    EXPECT_FLOAT_EQ(source->delayRemaining(), 1.0f);
    channel->PlayDelayed(nullptr, 1.0f);
    EXPECT_EQ(channel->clip(), nullptr);

    channel->PlayLoop(song);
    channel->pitch(1.5f);
    // Stop clears the clip and puts the pitch back to 1, so the next clip does not inherit 1.5.
    channel->Stop();
    EXPECT_EQ(channel->clip(), nullptr);
    EXPECT_FLOAT_EQ(channel->pitch(), 1.0f);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundChannel, PauseHoldsAndUnPauseResumes) {
    SoundObject* channel = MakeChannel(TYPE::MUSIC);
    channel->PlayLoop(Clip("song", 4.0f));
    channel->Pause();
    EXPECT_FALSE(channel->isPlaying());
    // A paused source must not move on, however much time passes.
    channel->audioSource()->Advance(1.0f);
    EXPECT_FLOAT_EQ(channel->audioSource()->time(), 0.0f);
    channel->UnPause();
    EXPECT_TRUE(channel->isPlaying());
}

TEST_F(SoundChannel, MusicOffSilencesAndOnRestartsTheLastLoopFromItsBeginning) {
    SoundObject* music = MakeChannel(TYPE::MUSIC);
    const AudioClipRef song = Clip("song", 4.0f);
    music->PlayLoop(song);
    // Moves away from the start, so that a restart at 0 can be told from resuming at 1.5.
    music->audioSource()->Advance(1.5f);
    ASSERT_FLOAT_EQ(music->audioSource()->time(), 1.5f);

    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    EXPECT_FALSE(music->active());
    EXPECT_FALSE(music->isPlaying());
    music->Play(); // a disabled source refuses to play
    EXPECT_FALSE(music->isPlaying());
    // Switching off keeps the clip on the channel; without it there would be nothing to restart.
    EXPECT_EQ(music->clip(), song);

    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    EXPECT_TRUE(music->active());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->audioSource()->time(), 0.0f);
}

TEST_F(SoundChannel, SwitchingOnPlaysNothingForAMusicNeverStartedOrAnEffectChannel) {
    // Music is off before the channel exists, so the channel has to read the switch when it wakes
    // and not rely on a later toggle.
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    SoundObject* music = MakeChannel(TYPE::MUSIC);
    SoundObject* effect = MakeChannel(TYPE::SOUNDS);
    effect->PlayDelayed(Clip("fx"), 0.0f);
    // With a clip and the loop flag set, the effect channel has what a music channel needs to
    // restart. Only its type is left to prevent it.
    effect->audioSource()->loop(true);
    EXPECT_FALSE(music->active());

    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    SoundObjectBase::SetOn(TYPE::SOUNDS, true);
    EXPECT_TRUE(music->active());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(effect->isPlaying()); // only music restarts its loop
}

TEST_F(SoundChannel, RegistersUnderItsNameAndStopsFollowingTheSwitchOnceDestroyed) {
    // A name that is not empty makes MakeChannel mark the channel as registered before it wakes.
    SoundObject* channel = MakeChannel(TYPE::SOUNDS, "fx_channel");
    EXPECT_EQ(RegisteredBehaviour::GetCachedBehaviour<SoundObject>("fx_channel"), channel);
    // A Ref notices the destruction and gives null afterwards, where a raw pointer would dangle.
    const Engine::Ref<AudioSource> source = channel->audioSource();
    // Compared as a difference, so the check does not depend on how many other handlers are
    // attached.
    const size_t handlers = SoundObjectBase::Get(TYPE::SOUNDS)->onToggle.Get().size();

    Engine::Destroy(channel->sceneObject());
    Engine::Runtime::Step();
    EXPECT_EQ(RegisteredBehaviour::GetCachedBehaviour<SoundObject>("fx_channel"), nullptr);
    // The channel must remove its handler when destroyed, or the next toggle would call into it.
    EXPECT_EQ(SoundObjectBase::Get(TYPE::SOUNDS)->onToggle.Get().size(), handlers - 1);
    SoundObjectBase::SetOn(TYPE::SOUNDS, false); // reaches nothing that is gone
    EXPECT_EQ(source.Get(), nullptr);
}

TEST_F(SoundChannel, WithoutASourceEveryOperationIsSkipped) {
    // Built by hand because MakeChannel adds a source. The operations below and the toggle all
    // have to tolerate its absence.
    SceneObject* object = SceneObject::Create("Bare");
    auto* channel = object->AddComponent<SoundObject>();
    channel->PlayLoop(Clip("song"));
    channel->PlayOnce(Clip("fx"));
    channel->PlayDelayed(Clip("fx"), 1.0f);
    channel->Stop();
    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    EXPECT_EQ(channel->clip(), nullptr);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(channel->active());
}

} // namespace
} // namespace SoundTest
