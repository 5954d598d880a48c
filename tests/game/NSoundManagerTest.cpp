/*
 * Checks that the sound manager follows the run: lobby, playing and result each select a track and
 * volume, while a run's start and its result also play a one-shot effect. The first group of tests
 * wires a manager by hand from clips owned by the fixture. The second lets the manager build its
 * own scene objects and counts how clips are loaded, a few at creation and the rest frame by frame
 * or all at once when a run starts. Run requests go through the static PlayManager, and the sound
 * bank must be built before a manager is created.
 */
#include "framework/sound/SoundFixture.h"

#include "game/sound/GameSounds.h"
#include "game/sound/NSoundManager.h"
#include "game/run/PlayManager.h"

#include "engine/core/Runtime.h"

namespace {

using namespace SoundTest;
using Zibber::NSoundManager;
using Zibber::PlayManager;

class NSoundManagerTest : public SoundFixture {
protected:
    // The base fixture is set up before the sound bank is built, and TearDown undoes the two in
    // reverse order.
    void SetUp() override {
        SoundFixture::SetUp();
        Zibber::GameSounds::Build();
    }
    void TearDown() override {
        Zibber::GameSounds::Clear();
        SoundFixture::TearDown();
    }

    // The scene's manager with its channels and tracks, past its first frame.
    NSoundManager* MakeManager() {
        SceneObject* object = SceneObject::Create("NSoundManager");
        // The object stays inactive while the fields are filled in, so the manager finds its
        // channels and tracks in place when it becomes active. The result volume is left unset on
        // purpose of the default, which the tests see as 1.0.
        object->SetActive(false);
        auto* manager = object->AddComponent<NSoundManager>();
        manager->m_soundMusic = MakeChannel(TYPE::MUSIC);
        manager->m_soundEffect = MakeChannel(TYPE::SOUNDS);
        manager->m_soundEffectGroup = MakeGroup(2);
        manager->m_acBgmLobby = m_lobby;
        manager->m_fVolLobby = 0.8f;
        manager->m_acBgmPlaying = m_playing;
        manager->m_fVolPlaying = 0.5f;
        manager->m_acBgmResult = m_result;
        manager->m_acStartPlay = m_start;
        manager->m_acResultPlay = m_end;
        object->SetActive(true);
        Engine::Runtime::Step();
        return manager;
    }

    const std::vector<AudioSource::OneShot>& effects(NSoundManager* manager) const {
        return manager->m_soundEffect->audioSource()->oneShots();
    }

    // These are created with the fixture object, before SetUp. A test may replace them, but only
    // before MakeManager, which copies them into the manager.
    AudioClipRef m_lobby = Clip("lobby", 8.0f), m_playing = Clip("playing", 8.0f),
                 m_result = Clip("result", 8.0f);
    AudioClipRef m_start = Clip("start", 1.0f), m_end = Clip("end", 1.0f);
};

TEST_F(NSoundManagerTest, MusicAndEffectsFollowTheRun) {
    NSoundManager* manager = MakeManager();
    SoundObject* music = manager->m_soundMusic.Get();
    EXPECT_EQ(music->clip(), m_lobby);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    EXPECT_TRUE(effects(manager).empty());

    PlayManager::ReqStartPlay();
    EXPECT_EQ(music->clip(), m_playing);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    ASSERT_EQ(effects(manager).size(), 1u);
    EXPECT_EQ(effects(manager).back().clip, m_start);

    PlayManager::ReqResultPlay();
    EXPECT_EQ(music->clip(), m_result);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_EQ(effects(manager).back().clip, m_end);

    PlayManager::ReqExitPlay();
    EXPECT_EQ(music->clip(), m_lobby);
    EXPECT_EQ(manager->currentBgm(), m_lobby);
    // Still the two effects of start and result: going back to the lobby changes the music without
    // adding a one-shot.
    EXPECT_EQ(effects(manager).size(), 2u);
}

// Lobby and result share a track here and the run has none. The music stops at the start, begins
// again at the result, and is moved on to 2 s; a restart at the exit would put the time back to 0.
TEST_F(NSoundManagerTest, TheSameTrackInTwoStatusesGoesOnWithoutARestartAndNoTrackStopsTheMusic) {
    m_result = m_lobby;
    m_playing = nullptr;
    NSoundManager* manager = MakeManager();
    SoundObject* music = manager->m_soundMusic.Get();

    PlayManager::ReqStartPlay();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->clip(), nullptr);
    PlayManager::ReqResultPlay();
    ASSERT_EQ(music->clip(), m_lobby);
    music->audioSource()->Advance(2.0f);
    PlayManager::ReqExitPlay();
    EXPECT_FLOAT_EQ(music->audioSource()->time(), 2.0f);
}

TEST_F(NSoundManagerTest, RequestsByPathPlayClipsOfTheSoundBank) {
    NSoundManager* manager = MakeManager();
    AudioSource* voice = SoundManager::ReqPlayEffectGroup(Zibber::GameSounds::BULLET_BIG);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->oneShots().back().clip, Zibber::GameSounds::Get(Zibber::GameSounds::BULLET_BIG));
    EXPECT_EQ(SoundManager::ReqPlayEffectGroup("no_such_clip"), nullptr);
    // The group has two voices. The big bullet's clip took one and the unknown name took none, so
    // one is still waiting.
    EXPECT_EQ(manager->m_soundEffectGroup->waitAudios().size(), 1u);
}

TEST_F(NSoundManagerTest, ADestroyedManagerNoLongerFollowsTheRun) {
    NSoundManager* manager = MakeManager();
    // The channels are held by their own references because the manager pointer must not be used
    // once its object is destroyed.
    const Engine::Ref<SoundObject> music = manager->m_soundMusic;
    const Engine::Ref<SoundObject> effect = manager->m_soundEffect;
    const std::size_t started = PlayManager::onPlayStarted().Get().size();
    const std::size_t results = PlayManager::onPlayResult().Get().size();
    Engine::Destroy(manager->sceneObject());
    Engine::Runtime::Step();
    // Compared with the counts taken before, so other listeners on these events do not disturb the
    // test.
    EXPECT_EQ(PlayManager::onPlayStarted().Get().size(), started - 1);
    EXPECT_EQ(PlayManager::onPlayResult().Get().size(), results - 1);
    PlayManager::ReqStartPlay();
    EXPECT_EQ(music->clip(), m_lobby);
    EXPECT_TRUE(effect->audioSource()->oneShots().empty());
}

} // namespace

namespace {

// Shared by the whole program run, so a test that counts has to reset it first.
int s_loads = 0;
AudioClipRef CountingLoader(std::string name, const Engine::Synth::PcmBuffer& pcm) {
    ++s_loads;
    return AudioClip::Create(std::move(name), static_cast<float>(pcm.frames()) / pcm.format.sampleRate, 22050,
                             1);
}

using NSoundManagerCreate = NSoundManagerTest;

TEST_F(NSoundManagerCreate, BuildsTheSceneObjectsAndMakesOnlyTheLobbyClipsBeforeTheFirstFrame) {
    s_loads = 0;
    // Replaces the bank from SetUp with one whose loads are counted; it has to happen before
    // Create, which already loads three clips.
    Zibber::GameSounds::Build(&CountingLoader);
    NSoundManager* manager = NSoundManager::Create({.groupVoices = 3});
    EXPECT_EQ(s_loads, 3); // lobby track and the two popup clicks
    ASSERT_NE(manager->m_soundMusic.Get(), nullptr);
    EXPECT_EQ(manager->m_soundMusic->m_eType, TYPE::MUSIC);
    EXPECT_EQ(manager->m_soundEffect->m_eType, TYPE::SOUNDS);
    EXPECT_EQ(manager->m_soundEffectGroup->waitAudios().size(), 3u);
    EXPECT_EQ(SoundManager::Instance(), manager);

    Engine::Runtime::Step();
    EXPECT_EQ(manager->m_soundMusic->clip(), Zibber::GameSounds::Get(Zibber::GameSounds::BGM_LOBBY));
    EXPECT_TRUE(manager->m_soundMusic->isPlaying());
    EXPECT_EQ(s_loads, 4); // one more clip per frame
    EXPECT_FALSE(manager->isBankReady());

    // A run started before the rest arrived still switches its music and plays its effect.
    PlayManager::ReqStartPlay();
    // The request loads what is left within the call, with no frame in between: 4 clips so far
    // plus the last 3 make 7.
    EXPECT_TRUE(manager->isBankReady());
    EXPECT_EQ(s_loads, 7);
    EXPECT_EQ(manager->m_soundMusic->clip(), Zibber::GameSounds::Get(Zibber::GameSounds::BGM_PLAYING));
    ASSERT_EQ(effects(manager).size(), 1u);
    EXPECT_EQ(effects(manager).back().clip, Zibber::GameSounds::Get(Zibber::GameSounds::FX_START_PLAY));
    EXPECT_NE(SoundManager::ReqPlayEffectGroup(Zibber::GameSounds::BULLET_SMALL), nullptr);
}

TEST_F(NSoundManagerCreate, TheRemainingClipsArriveOnePerFrame) {
    NSoundManager* manager = NSoundManager::Create();
    // Seven clips in total less the three made at creation leave four, one for each frame. The
    // bank must not report ready before the fourth has arrived.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(manager->isBankReady()) << frame;
        Engine::Runtime::Step();
    }
    EXPECT_TRUE(manager->isBankReady());
    // Clips that arrive late must also reach the manager's own fields, since those were empty when
    // it was created.
    EXPECT_EQ(manager->m_acBgmResult, Zibber::GameSounds::Get(Zibber::GameSounds::BGM_RESULT));
    EXPECT_EQ(manager->m_acResultPlay, Zibber::GameSounds::Get(Zibber::GameSounds::FX_RESULT_PLAY));
}

} // namespace
