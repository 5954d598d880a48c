/*
 * Plays music and effects through a SoundManager and checks which channel or source answers. The
 * static Req functions pass a request to the existing manager, which respects the on/off switch of
 * the sound type, loads the clip through a hook if a path was given, and plays it on the music
 * channel, the effect channel or a source of the group. A null result from an effect call means
 * that nothing was played. The hook is set up only in the manager's first frame, so by-path
 * requests need a frame to have run.
 */
#include "SoundFixture.h"

#include "engine/core/Runtime.h"

#include <map>

namespace SoundTest {
namespace {

using Tolvan::SoundObjectBase;

// A game's manager with clips by path and a count of the loader's calls.
class BankSoundManager : public SoundManager {
public:
    std::map<std::string, AudioClipRef> m_clips;
    int m_loads = 0;

    // Counts before the lookup, so a path that is not found is counted too. Using find keeps an
    // unknown path from being added to the map.
    AudioClipRef LoadEffectAudioClip(std::string argPath) override {
        ++m_loads;
        const auto found = m_clips.find(argPath);
        return found == m_clips.end() ? nullptr : found->second;
    }
};

class SoundManagerTest : public SoundFixture {
protected:
    // A manager with all three channels, awake and past its first frame.
    template <class T = BankSoundManager> T* MakeManager(int voices = 2) {
        SceneObject* object = SceneObject::Create("SoundManager");
        // Kept inactive while the fields are filled, so the manager wakes with its channels in
        // place.
        object->SetActive(false);
        auto* manager = object->AddComponent<T>();
        manager->m_soundMusic = MakeChannel(TYPE::MUSIC);
        manager->m_soundEffect = MakeChannel(TYPE::SOUNDS);
        manager->m_soundEffectGroup = MakeGroup(voices);
        object->SetActive(true);
        // The manager installs its load hook in its first frame; without this step, requests by
        // path would find no loader.
        Engine::Runtime::Step();
        return manager;
    }
};

TEST_F(SoundManagerTest, MusicLoopsAtTheChannelVolumeAndIsLeftAloneWhileOff) {
    auto* manager = MakeManager();
    manager->m_fVolumeBgm = 0.6f;
    const AudioClipRef lobby = Clip("lobby", 8.0f);
    SoundObject* music = manager->m_soundMusic.Get();

    // No volume is given, so the manager's m_fVolumeBgm of 0.6 applies; the explicit 0.2 below
    // takes its place.
    SoundManager::ReqPlayMusic(lobby);
    EXPECT_EQ(music->clip(), lobby);
    EXPECT_TRUE(music->audioSource()->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    manager->PlayMusic(lobby, 0.2f);
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);

    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    // While music is off, both the new clip and the stop are ignored. The lobby clip and its loop
    // flag stay on the channel, and that is what starts again when music is switched on.
    manager->PlayMusic(Clip("playing"));
    manager->StopMusic();
    EXPECT_EQ(music->clip(), lobby);
    EXPECT_TRUE(music->audioSource()->loop());

    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    EXPECT_TRUE(music->isPlaying());
    manager->StopMusic();
    EXPECT_EQ(music->clip(), nullptr);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, EffectsReturnTheChannelWhileSoundsAreOnAndNothingWhileOff) {
    auto* manager = MakeManager();
    manager->m_audioFxOpen = Clip("open", 0.1f);
    manager->m_audioFxClose = Clip("close", 0.1f);
    SoundObject* effect = manager->m_soundEffect.Get();

    EXPECT_EQ(manager->PlayEffectOpen(), effect);
    EXPECT_EQ(SoundManager::ReqPlayEffect(manager->m_audioFxClose), effect);
    // Both clips were played as one-shots on the same channel, so the second did not cut off the
    // first.
    EXPECT_EQ(effect->audioSource()->oneShots().size(), 2u);
    EXPECT_EQ(manager->PlayEffectDelayed(Clip("later"), 0.5f), effect);
    EXPECT_FLOAT_EQ(effect->audioSource()->delayRemaining(), 0.5f);

    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    EXPECT_EQ(manager->PlayEffect(manager->m_audioFxOpen), nullptr);
    EXPECT_EQ(manager->PlayEffectClose(), nullptr);
    EXPECT_EQ(manager->PlayEffectDelayed(Clip("later"), 0.5f), nullptr);
    EXPECT_EQ(manager->PlayEffectGroup(Clip("shot")), nullptr);
}

TEST_F(SoundManagerTest, RequestsByPathLoadThroughTheHookOnlyWhileSoundsAreOn) {
    auto* manager = MakeManager();
    const AudioClipRef shot = Clip("bullet_small", 0.2f);
    manager->m_clips["bullet_small"] = shot;

    SoundObject* effect = manager->m_soundEffect.Get();
    // ReqPlayEffect also takes a clip; the explicit string_view selects the version that loads by
    // path.
    EXPECT_EQ(SoundManager::ReqPlayEffect(std::string_view("bullet_small")), effect);
    AudioSource* voice = SoundManager::ReqPlayEffectGroup("bullet_small");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->oneShots().back().clip, shot);
    manager->m_fMinAudioDistance = 2.0f;
    manager->m_fMaxAudioDistance = 10.0f;
    voice = SoundManager::ReqPlayEffectGroupDistance("bullet_small", 6.0f);
    ASSERT_NE(voice, nullptr);
    // Distance 6 lies halfway between 2 and 10: 1 - (6 - 2) / (10 - 2) = 0.5.
    EXPECT_FLOAT_EQ(voice->oneShots().back().volumeScale, 0.5f);
    EXPECT_EQ(SoundManager::ReqPlayEffectGroup("unknown"), nullptr);
    // Three requests for the known path and one for the unknown path. Clips are not cached here,
    // so repeating a path asks the hook again.
    EXPECT_EQ(manager->m_loads, 4);

    // An empty path is turned away before the hook, as the unchanged count below shows.
    EXPECT_EQ(SoundManager::ReqPlayEffectGroup(""), nullptr);
    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    EXPECT_EQ(SoundManager::ReqPlayEffect(std::string_view("bullet_small")), nullptr);
    // Distance 0 would play at full volume, so the null result comes from the switch and not from
    // the distance.
    EXPECT_EQ(SoundManager::ReqPlayEffectGroupDistance("bullet_small", 0.0f), nullptr);
    EXPECT_EQ(manager->m_loads, 4); // the hook was never asked
}

TEST_F(SoundManagerTest, TheHookBelongsToTheManagerFromItsFirstFrameUntilItIsDestroyed) {
    SceneObject* object = SceneObject::Create("SoundManager");
    // Built by hand because MakeManager already runs the first frame, and this test needs the
    // state before it.
    auto* manager = object->AddComponent<BankSoundManager>();
    manager->m_clips["fx"] = Clip("fx");
    EXPECT_EQ(SoundManager::onLoadEffectAudioClip().Call("fx"), nullptr); // not before its first frame
    Engine::Runtime::Step();
    EXPECT_EQ(SoundManager::onLoadEffectAudioClip().Call("fx"), manager->m_clips["fx"]);
    EXPECT_EQ(SoundManager::onLoadEffectAudioClip().Get().size(), 1u);

    // The destruction is complete after the next frame. The manager must take its handler out of
    // the static hook by then, or a later call would reach an object that is gone.
    Engine::Destroy(object);
    Engine::Runtime::Step();
    EXPECT_TRUE(SoundManager::onLoadEffectAudioClip().isEmpty());
    EXPECT_FALSE(SoundManager::IsInstantiated());
    EXPECT_EQ(SoundManager::ReqPlayEffect(std::string_view("fx")), nullptr);
}

TEST_F(SoundManagerTest, TheBaseManagerLoadsNothingByPath) {
    auto* manager = MakeManager<SoundManager>();
    EXPECT_EQ(manager->LoadEffectAudioClip("fx"), nullptr);
    EXPECT_EQ(SoundManager::ReqPlayEffectGroup("fx"), nullptr);
    // Both sources are still free: a clip that could not be loaded takes no source from the group.
    EXPECT_EQ(manager->m_soundEffectGroup->waitAudios().size(), 2u);
}

TEST_F(SoundManagerTest, WithoutChannelsOrAnInstanceEverythingAnswersNothing) {
    SoundManager::ReqPlayMusic(Clip("song"));
    EXPECT_EQ(SoundManager::ReqPlayEffect(Clip("fx")), nullptr);
    EXPECT_FALSE(SoundManager::IsInstantiated()); // the requests never create a manager

    // Unlike the requests, Instance() creates a manager when there is none. This one has no
    // channels assigned, so the calls below must cope with empty channel fields.
    SoundManager* bare = SoundManager::Instance();
    ASSERT_NE(bare, nullptr);
    bare->PlayMusic(Clip("song"));
    bare->StopMusic();
    EXPECT_EQ(bare->PlayEffectOpen(), nullptr);
    EXPECT_EQ(bare->PlayEffectGroup(Clip("fx")), nullptr);
    EXPECT_EQ(bare->PlayEffectGroupDistance(Clip("fx"), 1.0f), nullptr);
    EXPECT_EQ(bare->PlayEffectGroupDelayed(Clip("fx"), 1.0f), nullptr);
}

TEST_F(SoundManagerTest, VolumeFallsLinearlyOverTheDistanceRange) {
    auto* manager = MakeManager();
    manager->m_fMinAudioDistance = 2.0f;
    manager->m_fMaxAudioDistance = 10.0f;
    // The volume is 1 - (distance - min) / (max - min), held between 0 and 1. Distance 4 gives 1 -
    // 2 / 8 = 0.75; distance 0 would give 1.25 and becomes 1, and distance 12 would give -0.25 and
    // becomes 0.
    const struct {
        float distance, volume;
    } cases[] = {{0.0f, 1.0f}, {2.0f, 1.0f}, {4.0f, 0.75f}, {6.0f, 0.5f}, {10.0f, 0.0f}, {12.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(manager->GetVolume(c.distance), c.volume) << c.distance;

    // A range without width is a step at the minimum rather than a division by zero.
    manager->m_fMaxAudioDistance = 2.0f;
    EXPECT_FLOAT_EQ(manager->GetVolume(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(manager->GetVolume(2.5f), 0.0f);
}

} // namespace
} // namespace SoundTest
