/*
 * Plays clips on a SoundObjectGroup and follows its sources between two lists. Free sources wait
 * in waitAudios, used as a stack; a request moves the top one to playAudios. Once the stack is
 * empty, a request reuses the first source in playAudios that has finished, and gets null if all
 * are busy. Switching sounds off stops the sources and returns them to the stack. Voice() finds a
 * source by child index, independently of the lists, so the tests can say exactly which one is
 * expected.
 */
#include "SoundFixture.h"

#include "engine/core/Runtime.h"

namespace SoundTest {
namespace {

using Tolvan::SoundObjectBase;

using SoundGroup = SoundFixture;

TEST_F(SoundGroup, StartsWithEverySourceFreeAndHandsOutTheStackTopFirst) {
    SoundObjectGroup* group = MakeGroup(3);
    ASSERT_TRUE(group->sceneObject()->activeSelf());
    ASSERT_EQ(group->waitAudios().size(), 3u);
    EXPECT_TRUE(group->playAudios().empty());

    const AudioClipRef shot = Clip("shot");
    // The creation step pushed the voices in order, so the last voice is on top.
    EXPECT_EQ(group->PlayOnce(shot), Voice(group, 2));
    EXPECT_EQ(group->PlayOnce(shot), Voice(group, 1));
    // Loops and one-shots draw from the same stack, so this call gets the last free source.
    EXPECT_EQ(group->PlayLoop(shot, 0.3f), Voice(group, 0));
    EXPECT_TRUE(Voice(group, 0)->loop());
    EXPECT_FLOAT_EQ(Voice(group, 0)->volume(), 0.3f);
    EXPECT_EQ(group->playAudios().size(), 3u);
    EXPECT_TRUE(group->waitAudios().empty());
}

TEST_F(SoundGroup, ABusyGroupDropsTheRequestAndTheVoicesGoOn) {
    SoundObjectGroup* group = MakeGroup(2);
    const AudioClipRef shot = Clip("shot", 1.0f);
    ASSERT_NE(group->PlayOnce(shot), nullptr);
    ASSERT_NE(group->PlayOnce(shot), nullptr);

    // The clips last one second and no time has passed, so both sources are busy.
    EXPECT_EQ(group->PlayOnce(shot), nullptr);
    EXPECT_EQ(group->PlayDelayed(shot, 0.5f), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Voice(group, i)->isPlaying());
        // A single one-shot per source shows that the refused requests were not laid over a
        // playing voice.
        EXPECT_EQ(Voice(group, i)->oneShots().size(), 1u);
    }

    // Once a voice has finished it is taken again from the list, in list order.
    Voice(group, 0)->Advance(1.5f);
    ASSERT_EQ(group->PlayOnce(shot, 0.25f), Voice(group, 0));
    // The source is reused where it stands in the list; it is neither added twice nor sent back to
    // the stack.
    EXPECT_EQ(group->playAudios().size(), 2u);
    EXPECT_FLOAT_EQ(Voice(group, 0)->oneShots().back().volumeScale, 0.25f);
}

TEST_F(SoundGroup, SoundsOffStopsEveryVoiceAndTheNextRequestTakesTheLastPushed) {
    SoundObjectGroup* group = MakeGroup(3);
    const AudioClipRef shot = Clip("shot", 1.0f);
    // One source of each kind, a one-shot, a loop and a start still waiting for its delay, so that
    // switching off has to end all three.
    AudioSource* first = group->PlayOnce(shot);
    AudioSource* second = group->PlayLoop(shot);
    AudioSource* third = group->PlayDelayed(shot, 0.2f);
    ASSERT_TRUE(first && second && third);

    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    EXPECT_FALSE(group->sceneObject()->activeSelf());
    for (AudioSource* voice : {first, second, third}) {
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_EQ(voice->clip(), nullptr);
    }
    EXPECT_TRUE(group->playAudios().empty());
    ASSERT_EQ(group->waitAudios().size(), 3u);
    // Sources are pushed back in the order they were handed out, which leaves the last one on top.
    // That reverses the original stack: the third source was at its bottom before.
    EXPECT_EQ(group->waitAudios().back().Get(), third);
    EXPECT_EQ(group->PlayOnce(shot), nullptr); // off: nothing plays

    SoundObjectBase::SetOn(TYPE::SOUNDS, true);
    EXPECT_TRUE(group->sceneObject()->activeSelf());
    EXPECT_EQ(group->PlayOnce(shot), third);
}

TEST_F(SoundGroup, StartsInactiveWhenSoundsAreOff) {
    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    SoundObjectGroup* group = MakeGroup(2);
    EXPECT_FALSE(group->sceneObject()->activeSelf());
    // The sources are gathered even though the group starts inactive, so they are there once
    // sounds are switched on.
    EXPECT_EQ(group->waitAudios().size(), 2u);
    EXPECT_EQ(group->PlayOnce(Clip("shot")), nullptr);
}

TEST_F(SoundGroup, AMissingClipReturnsNothingAndLeavesTheFreeSourcesAsTheyWere) {
    SoundObjectGroup* group = MakeGroup(2);
    EXPECT_EQ(group->PlayOnce(nullptr), nullptr);
    EXPECT_EQ(group->PlayOnce(nullptr, 0.5f), nullptr);
    EXPECT_EQ(group->PlayLoop(nullptr), nullptr);
    EXPECT_EQ(group->PlayDelayed(nullptr, 0.1f), nullptr);
    EXPECT_EQ(group->waitAudios().size(), 2u);
    // The clip is checked before a source is taken. Popping first would lose the source or change
    // the order of the stack.
    EXPECT_EQ(group->waitAudios().back().Get(), Voice(group, 1));
    EXPECT_TRUE(group->playAudios().empty());

    // A source found in the list stays there when the clip is missing.
    ASSERT_NE(group->PlayOnce(Clip("a", 0.1f)), nullptr);
    ASSERT_NE(group->PlayOnce(Clip("b", 0.1f)), nullptr);
    // The source on top played the 0.1 second clip first and has now finished, so the next request
    // finds a reusable source and must still refuse the missing clip.
    Voice(group, 1)->Advance(1.0f);
    EXPECT_EQ(group->PlayOnce(nullptr), nullptr);
    EXPECT_EQ(group->playAudios().size(), 2u);
}

TEST_F(SoundGroup, ADestroyedVoiceIsDroppedInsteadOfBlockingTheStack) {
    SoundObjectGroup* group = MakeGroup(2);
    Engine::Destroy(Voice(group, 1)->sceneObject()); // the voice on top of the stack
    Engine::Runtime::Step();
    ASSERT_EQ(group->transform()->childCount(), 1);
    AudioSource* survivor = Voice(group, 0);

    // The destroyed source is still on top of the stack as a dead reference. The group discards it
    // and goes on to the next entry instead of giving up.
    EXPECT_EQ(group->PlayOnce(Clip("shot")), survivor);
    EXPECT_EQ(group->PlayOnce(Clip("shot")), nullptr); // the only voice is busy
}

TEST_F(SoundGroup, PerSourceStepsRefuseAMissingSourceWithALogLine) {
    SoundObjectGroup* group = MakeGroup(1);
    LogCapture capture;
    // These overloads take the source as their first argument and report success as a bool. The
    // log line must name the operation, the clip, the delay and the reason.
    EXPECT_FALSE(group->PlayDelayed(nullptr, Clip("boom"), 0.75f));
    EXPECT_FALSE(group->PlayOnce(nullptr, Clip("boom"), 0.5f));
    ASSERT_EQ(capture.lines().size(), 2u);
    const std::string& line = capture.lines()[0];
    for (const char* part : {"SoundObjectGroup.PlayDelayed", "boom", "0.75", "no audio source"})
        EXPECT_NE(line.find(part), std::string::npos) << line;
    EXPECT_NE(capture.lines()[1].find("SoundObjectGroup.PlayOnce"), std::string::npos);

    // The helpers for a returned source do nothing without one.
    SoundObjectGroup::Stop(nullptr);
    SoundObjectGroup::SetEnable(nullptr, false);
    AudioSource* voice = group->PlayLoop(Clip("hum", 2.0f));
    ASSERT_NE(voice, nullptr);
    SoundObjectGroup::Pause(voice);
    EXPECT_FALSE(voice->isPlaying());
    SoundObjectGroup::UnPause(voice);
    EXPECT_TRUE(voice->isPlaying());
    // Moved away from 1 so that the reset done by Stop can be seen.
    voice->pitch(2.0f);
    SoundObjectGroup::Stop(voice);
    EXPECT_EQ(voice->clip(), nullptr);
    EXPECT_FLOAT_EQ(voice->pitch(), 1.0f);
}

} // namespace
} // namespace SoundTest
