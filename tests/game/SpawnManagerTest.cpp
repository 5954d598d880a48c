#include "GameplayFixture.h"

#include "game/bullets/SpawnManager.h"

#include "engine/device/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace GameplayTest;
using Zibber::Bullet;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;
using Zibber::SpawnManager;

constexpr float kFrame = 1.0f / 60.0f;

// One launch as the timeline made it: the play time of its frame and its bullet row's key.
struct Launch {
    float playTime;
    int rowKey;
};

class SpawnManagerTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        spawner = Engine::SceneObject::Create("SpawnManager")->AddComponent<SpawnManager>();
        PlayManager::onRecordPlay().Add([this](float) { ++records; });
        Frames(1);
    }

    // Runs frames while the run lasts (at most `frames`), noting every launch. Bullets live long
    // enough in these tables that none returns, so new launches are the tail of the flying list.
    std::vector<Launch> Play(int frames) {
        std::vector<Launch> launches;
        for (int i = 0; i < frames && PlayManager::playStatus().value() == PLAY_STATUS::PLAYING; ++i) {
            const std::size_t before = Bullet::flyingBullets().size();
            Frames(1);
            const auto& flying = Bullet::flyingBullets();
            for (std::size_t k = before; k < flying.size(); ++k)
                launches.push_back({PlayManager::playTime().Value(), flying[k]->m_bulletData->m_iKey});
        }
        return launches;
    }

    static std::vector<int> Keys(const std::vector<Launch>& launches) {
        std::vector<int> keys;
        for (const Launch& l : launches)
            keys.push_back(l.rowKey);
        return keys;
    }

    Engine::Ref<SpawnManager> spawner;
    int records = 0;
};

TEST_F(SpawnManagerTest, FiresTableEventsInTimingOrderAndEndsTheRunAfterTheLast) {
    LoadBullets({BulletRow(11, 1, 0, 9, 0, 0, 100), BulletRow(12, 1, 1, 9, 0, 0, 100),
                 BulletRow(13, 1, 2, 9, 0, 0, 100), BulletRow(21, 2, 3, 9, 0, 0, 100),
                 BulletRow(31, 3, 4, 9, 0, 0, 100)});
    // Out of timing order in the file; two events at 0 fire in file order in the first frame.
    LoadSpawns({"1,3,1.5,0,0,0,", "2,2,0,0,0,0,", "3,1,0,0,0,0,", "4,2,0.5,0,0,0,"});
    PlayManager::ReqStartPlay();

    const std::vector<Launch> launches = Play(200);
    EXPECT_EQ(Keys(launches), (std::vector<int>{21, 11, 12, 13, 21, 31}));
    EXPECT_NEAR(launches[0].playTime, kFrame, 1e-4f);
    EXPECT_EQ(launches[3].playTime, launches[0].playTime); // a volley fires in one frame
    EXPECT_NEAR(launches[4].playTime, 0.5f, kFrame + 1e-4f);
    EXPECT_NEAR(launches[5].playTime, 1.5f, kFrame + 1e-4f);

    // The run ends with a result in the frame of the last event; the time is recorded once even
    // though the timeline goes on asking during the result.
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    EXPECT_EQ(PlayManager::playTime().Value(), launches[5].playTime);
    Frames(30);
    EXPECT_EQ(records, 1);
    EXPECT_TRUE(spawner->isPlaySpawn());
}

TEST_F(SpawnManagerTest, RepetitionsFollowTheActualFiringUntilTheirEnd) {
    LoadBullets({BulletRow(1, 1, 0, 9, 0, 0, 100)});
    LoadSpawns({"1,1,4.01,2,10,0,"});
    PlayManager::ReqStartPlay();
    const std::vector<Launch> launches = Play(60 * 15);
    ASSERT_EQ(launches.size(), 4u);
    for (std::size_t i = 0; i < launches.size(); ++i)
        EXPECT_NEAR(launches[i].playTime, 4.01f + 2.0f * static_cast<float>(i), 3 * kFrame) << i;
    // The last fired after 10 and scheduled nothing more, so the run ended right there.
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    EXPECT_EQ(PlayManager::playTime().Value(), launches.back().playTime);
    EXPECT_TRUE(spawner->loopSpawnWaitings().empty());
}

TEST_F(SpawnManagerTest, EachRepetitionAddsTheWrappedAngle) {
    LoadBullets({BulletRow(1, 1, 5, 0, 0, 0, 100, true)});
    LoadSpawns({"1,1,0,0.5,0,150,"});
    PlayManager::ReqStartPlay();
    std::vector<float> adders;
    std::vector<Engine::Vector3> starts;
    for (int i = 0; i < 5 * 30; ++i) {
        const std::size_t before = Bullet::flyingBullets().size();
        Frames(1);
        if (Bullet::flyingBullets().size() > before) {
            starts.push_back(Bullet::flyingBullets().back()->transform()->position());
            ASSERT_EQ(spawner->loopSpawnWaitings().size(), 1u);
            adders.push_back(spawner->loopSpawnWaitings().front()->lastAngleAdder());
        }
    }
    ASSERT_GE(adders.size(), 5u);
    EXPECT_EQ(std::vector<float>(adders.begin(), adders.begin() + 5),
              (std::vector<float>{150, 300, 90, 240, 30}));
    // The first firing uses no offset; the repetitions start at their offset on the circle.
    EXPECT_NEAR(starts[0].y, 5.0f, 1e-4f);
    EXPECT_NEAR(starts[1].x, 5.0f * std::sin(150.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(starts[1].y, 5.0f * std::cos(150.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(SpawnManagerTest, RandomVolleysNeverRepeatInARow) {
    LoadBullets({BulletRow(2, 2, 0, 9, 0, 0, 100), BulletRow(5, 5, 0, 9, 0, 0, 100),
                 BulletRow(7, 7, 0, 9, 0, 0, 100), BulletRow(9, 9, 0, 9, 0, 0, 100)});
    struct Case {
        const char* list;
        std::set<int> expected;
    };
    for (const Case& c : {Case{"2:5:7", {2, 5, 7}}, Case{"2:5", {2, 5}}, Case{"5", {9}}}) {
        SCOPED_TRACE(c.list);
        LoadSpawns({std::string("1,9,0,0.1,0,0,") + c.list});
        Engine::Random::InitState(7);
        PlayManager::ReqStartPlay();
        const std::vector<int> keys = Keys(Play(60 * 4));
        ASSERT_GE(keys.size(), 30u);
        EXPECT_EQ(std::set<int>(keys.begin(), keys.end()), c.expected);
        for (std::size_t i = 1; i < keys.size() && c.expected.size() > 1; ++i)
            ASSERT_NE(keys[i], keys[i - 1]) << "firing " << i;
        PlayManager::ReqExitPlay();
    }
}

// The run start makes the idle bullets of the timeline's most in flight, so no launch of the
// run has to make one.
TEST_F(SpawnManagerTest, TheRunStartMakesTheBulletsOfTheMostInFlight) {
    LoadBullets({BulletRow(1, 1, 0, 9, 0, 0, 2), BulletRow(2, 1, 0, 9, 0, 0, 2)});
    LoadSpawns({"1,1,0,0.5,0,0,"});
    PlayManager::ReqStartPlay();
    const Bullet::BulletStack* stack = Bullet::GetBulletStack(kTemplate);
    ASSERT_NE(stack, nullptr);
    const std::size_t made = stack->size();
    EXPECT_EQ(made, 10u) << "volleys of two at least 0.5 s apart, flying 2 s and up to a frame";
    for (const auto& idle : *stack)
        EXPECT_FALSE(idle->sceneObject()->activeSelf());

    std::size_t most = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        most = std::max(most, Bullet::flyingBullets().size());
        ASSERT_EQ(stack->size() + Bullet::flyingBullets().size(), made) << "frame " << i;
    }
    EXPECT_GE(most, 8u);
    PlayManager::ReqExitPlay();
    PlayManager::ReqStartPlay(); // the next run finds them all idle
    EXPECT_EQ(stack->size(), made);
}

TEST_F(SpawnManagerTest, AnEmptyTableEndsTheRunAtOnce) {
    LoadBullets({BulletRow(1, 1, 0, 9, 0, 0, 100)});
    LoadSpawns({});
    PlayManager::ReqStartPlay();
    Frames(1);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    EXPECT_LE(PlayManager::playTime().Value(), kFrame + 1e-4f);
    EXPECT_EQ(records, 1);
}

TEST_F(SpawnManagerTest, AnEndlessRepetitionKeepsTheRunGoingUntilTheHeroIsHit) {
    // Aimed at the hero from (0, 3) every half second, but too slow to arrive for a while.
    LoadBullets({BulletRow(1, 1, 0, 3, 0.1f, -1, 100)});
    LoadSpawns({"1,1,0,0.5,0,0,"});
    MakeHero();
    Frames(1);
    PlayManager::ReqStartPlay();
    Play(60 * 20);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
    EXPECT_EQ(spawner->loopSpawnWaitings().size(), 1u);
    Play(60 * 20); // the first bullets arrive after about 29 s
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    EXPECT_NEAR(PlayManager::playTime().Value(), (3.0f - 0.2f) / 0.1f, 0.5f);
}

TEST_F(SpawnManagerTest, ExitStopsTheTimelineAndTheNextStartBeginsAfresh) {
    LoadBullets({BulletRow(1, 1, 0, 9, 0, 0, 100)});
    LoadSpawns({"1,1,0,0.25,0,90,", "2,1,30,0,0,0,"});
    PlayManager::ReqStartPlay();
    EXPECT_EQ(Play(60).size(), 4u);
    PlayManager::ReqExitPlay();
    EXPECT_FALSE(spawner->isPlaySpawn());
    EXPECT_TRUE(Bullet::flyingBullets().empty());
    Frames(60);
    EXPECT_TRUE(Bullet::flyingBullets().empty());

    PlayManager::ReqStartPlay();
    EXPECT_EQ(spawner->spawnIndex(), 0);
    EXPECT_TRUE(spawner->loopSpawnWaitings().empty());
    Frames(1);
    ASSERT_EQ(Bullet::flyingBullets().size(), 1u);
    // The row fires from its first offset again, not from where the last run's repetition was.
    EXPECT_EQ(spawner->loopSpawnWaitings().front()->lastAngleAdder(), 90.0f);
}

} // namespace
