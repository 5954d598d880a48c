#include "GameplayFixture.h"

#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundObjectGroup.h"
#include "framework/tables/LogCapture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace GameplayTest;
using Engine::Vector3;
using Zibber::Bullet;
using Zibber::BulletData;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

class BulletTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Group 1: from (0, 4) straight down at 2 units/s for 3 s; group 2: far off, flying right.
        LoadBullets({BulletRow(1, 1, 0, 4, 2, 180, 3), BulletRow(2, 2, 10, 10, 1, 90, 100)});
        Frames(1);
        PlayManager::ReqStartPlay();
    }

    static std::shared_ptr<BulletData> Row(int group) { return BulletData::GetTableData(group)->front(); }
    static Bullet* Launch(int group = 1) { return Bullet::SpawnBullet(Row(group), nullptr, nullptr); }
    static const Bullet::BulletStack& Stack() { return *Bullet::GetBulletStack(kTemplate); }
};

TEST_F(BulletTest, FliesAlongItsDirectionAtItsSpeedUntilItsLifetimeEnds) {
    Bullet* bullet = Launch();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->sceneObject()->activeSelf());
    EXPECT_NEAR(bullet->transform()->position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(bullet->flightDirection().y, -1.0f, 1e-5f);
    EXPECT_NEAR(bullet->m_fLifeTime, Engine::Time::time() + 3.0f, 1e-5f);

    Frames(2); // the copy starts in the frame after it was made, then flies
    const float y = bullet->transform()->position().y;
    Frames(60);
    EXPECT_NEAR(bullet->transform()->position().y, y - 2.0f, 1e-3f);

    Frames(60 + 60 - 3);
    EXPECT_TRUE(bullet->isFlying());
    Frames(2);
    EXPECT_FALSE(bullet->isFlying());
    EXPECT_FALSE(bullet->sceneObject()->activeSelf());
    EXPECT_EQ(bullet->m_fLifeTime, 0.0f);
    ASSERT_EQ(Stack().size(), 1u);
    EXPECT_EQ(Stack().back().Get(), bullet);
}

TEST_F(BulletTest, PausedGameTimeStopsFlightAndLifetime) {
    Bullet* bullet = Launch();
    Frames(2);
    Engine::Time::timeScale(0.0f);
    const Vector3 at = bullet->transform()->position();
    Frames(600);
    EXPECT_TRUE(bullet->isFlying());
    EXPECT_EQ(bullet->transform()->position().y, at.y);
    Engine::Time::timeScale(1.0f);
    Frames(200);
    EXPECT_FALSE(bullet->isFlying());
}

TEST_F(BulletTest, ResultFreezesBulletsButTheirLifetimesRunOut) {
    Bullet* bullet = Launch();
    Frames(2);
    PlayManager::ReqResultPlay();
    const Vector3 at = bullet->transform()->position();
    Frames(60);
    EXPECT_EQ(bullet->transform()->position().y, at.y);
    Frames(200);
    EXPECT_FALSE(bullet->isFlying());
}

// Flights are stepped in the order the bullets were made, whatever order they were launched
// in: bullets whose lifetimes end in the same frame go onto the stack in that order.
TEST_F(BulletTest, BulletsEndingTogetherReturnInTheOrderTheyWereMade) {
    Bullet* a = Launch();
    Bullet* b = Launch();
    Bullet* c = Launch();
    Bullet::DespawnBullet(a);
    ASSERT_EQ(Launch(), a); // a is last in the flying list now, first by making
    Frames(2 + 180 + 1);
    ASSERT_TRUE(Bullet::flyingBullets().empty());
    ASSERT_EQ(Stack().size(), 3u);
    EXPECT_EQ(Stack()[0].Get(), a);
    EXPECT_EQ(Stack()[1].Get(), b);
    EXPECT_EQ(Stack()[2].Get(), c);
}

// A bullet steps only while it would get an Update: not while it is switched off or its object
// is inactive, nor in a frame in which it was marked for destruction before its step.
TEST_F(BulletTest, ASwitchedOffInactiveOrDestroyedBulletHoldsStill) {
    struct Marker : Engine::Behaviour {
        Engine::Ref<Engine::SceneObject> target;
        Engine::Vector3 seen;
        void Update() override { Engine::Destroy(target); }
        void LateUpdate() override {
            if (Engine::SceneObject* object = target.Get())
                seen = object->transform()->position();
        }
    };
    // Made before the bullet, so it updates before it.
    auto* marker = Engine::SceneObject::Create("Marker")->AddComponent<Marker>();
    Bullet* bullet = Launch();
    Frames(2);
    float y = bullet->transform()->position().y;
    bullet->enabled(false);
    Frames(60);
    EXPECT_EQ(bullet->transform()->position().y, y);
    bullet->enabled(true);
    Frames(1);
    EXPECT_LT(bullet->transform()->position().y, y);

    Engine::Transform* parent = Engine::SceneObject::Create("Parent")->transform();
    bullet->transform()->SetParent(parent);
    parent->sceneObject()->SetActive(false);
    y = bullet->transform()->position().y;
    Frames(10);
    EXPECT_EQ(bullet->transform()->position().y, y);
    parent->sceneObject()->SetActive(true);
    EXPECT_TRUE(bullet->isFlying());

    const Engine::Vector3 before = bullet->transform()->position();
    marker->target = bullet->sceneObject()->ref();
    Frames(1);
    EXPECT_FALSE(marker->target);
    EXPECT_EQ(marker->seen.y, before.y);
}

TEST_F(BulletTest, ReturnsToItsStackExactlyOnceAndIsReused) {
    Bullet* first = Launch();
    Bullet::DespawnBullet(first);
    Bullet::DespawnBullet(first);
    first->OnClearPlay();
    EXPECT_EQ(Stack().size(), 1u);

    EXPECT_EQ(Launch(), first); // popped, not copied
    EXPECT_TRUE(Stack().empty());
    Bullet* second = Launch();
    EXPECT_NE(second, first);
    EXPECT_EQ(Bullet::flyingBullets().size(), 2u);
    EXPECT_EQ(Bullet::launchCount(), 3u);

    // A run start returns every flying bullet before the new timeline; an idle one stays once.
    Bullet::DespawnBullet(second);
    EXPECT_EQ(Launch(2), second); // one stack per path, whatever the row
    Launch(2);
    PlayManager::ReqResultPlay();
    PlayManager::ReqStartPlay();
    EXPECT_TRUE(Bullet::flyingBullets().empty());
    EXPECT_EQ(Stack().size(), 3u);
    std::set<const Bullet*> distinct;
    for (const auto& ref : Stack())
        distinct.insert(ref.Get());
    EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(BulletTest, ADestroyedIdleBulletIsReplacedByANewCopy) {
    Bullet* first = Launch();
    Bullet::DespawnBullet(first);
    Engine::Destroy(first->sceneObject());
    Frames(1);
    Bullet* next = Launch();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isFlying());
    EXPECT_EQ(Bullet::flyingBullets().size(), 1u);
}

TEST_F(BulletTest, ReusedBulletStartsUprightWhenItHasNoDirection) {
    // The hero stands on the start point of an aimed bullet: no direction to fly along.
    LoadBullets({BulletRow(1, 1, 0, 0, 1, 90, 5), BulletRow(2, 2, 0, 0, 1, -1, 5)});
    Bullet* bullet = Launch(1);
    EXPECT_NEAR(bullet->flightDirection().x, 1.0f, 1e-5f);
    Bullet::DespawnBullet(bullet);
    EXPECT_EQ(Launch(2), bullet);
    EXPECT_NEAR(bullet->flightDirection().y, 1.0f, 1e-5f);
}

TEST_F(BulletTest, RowsThatCannotLaunchGiveNone) {
    LogCapture log;
    LoadBullets(
        {BulletRow(1, 1, 0, 0, 1, 0, 1, false, "Test/Missing"), BulletRow(2, 2, 0, 0, 1, 0, 1, false, "")});
    EXPECT_EQ(Launch(1), nullptr);
    EXPECT_EQ(Launch(1), nullptr);
    EXPECT_EQ(
        log.CountStartingWith("Bullet.GetTemplate() - the resource does not exist. path = [Test/Missing]"),
        1u);
    EXPECT_EQ(Launch(2), nullptr);
    EXPECT_EQ(Bullet::SpawnBullet(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Bullet::GetBulletStack(""), nullptr);
    EXPECT_EQ(Bullet::GetTemplate(""), nullptr);
    EXPECT_EQ(Bullet::launchCount(), 0u);
}

TEST_F(BulletTest, ABulletWithoutARowNeitherMovesNorExpiresNorReturns) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Loose");
    auto* bullet = object->AddComponent<Bullet>();
    object->transform()->position({1, 1, 0});
    Frames(300);
    EXPECT_EQ(object->transform()->position().x, 1.0f);
    Bullet::DespawnBullet(bullet);
    EXPECT_TRUE(object->activeSelf());
}

// Both contact handlers run whichever side the physics step calls first: the bullet returns to
// its stack and the hero still ends the run.
TEST_F(BulletTest, HittingTheHeroReturnsTheBulletAndEndsTheRun) {
    for (bool heroFirst : {true, false}) {
        SCOPED_TRACE(heroFirst ? "hero made first" : "bullet made first");
        Engine::Runtime::Reset();
        Tolvan::ResetBehaviourStatics();
        Engine::HeadlessBackend::Install();
        Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();
        LoadBullets({BulletRow(1, 1, 0, 1, 6, 180, 5)});
        Zibber::Player* hero = heroFirst ? MakeHero() : nullptr;
        Frames(1);
        PlayManager::ReqStartPlay();
        Bullet* bullet = Launch();
        if (!heroFirst)
            hero = MakeHero();
        ASSERT_NE(hero, nullptr);
        for (int i = 0; i < 30 && PlayManager::playStatus().value() == PLAY_STATUS::PLAYING; ++i)
            Frames(1);
        EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
        EXPECT_FALSE(bullet->isFlying());
        EXPECT_EQ(Stack().size(), 1u);
    }
}

TEST_F(BulletTest, EnteringTheFieldPlaysTheShootClipThroughTheEffectGroup) {
    Engine::PlayerPrefs::Open({});
    Engine::SceneObject* groupObject = Engine::SceneObject::Create("Group");
    groupObject->SetActive(false);
    Engine::SceneObject::Create("Voice", groupObject->transform())
        ->AddComponent<Engine::AudioSource>()
        ->playOnAwake(false);
    auto* group = groupObject->AddComponent<Tolvan::SoundObjectGroup>();
    groupObject->SetActive(true);
    Engine::SceneObject* managerObject = Engine::SceneObject::Create("SoundManager");
    managerObject->SetActive(false);
    managerObject->AddComponent<Tolvan::SoundManager>()->m_soundEffectGroup = group;
    managerObject->SetActive(true);

    Engine::SceneObject* field = Engine::SceneObject::Create("Screen");
    field->layer(Engine::LayerMask::NameToLayer("Screen"));
    field->AddComponent<Engine::BoxCollider2D>()->size({4, 4});

    // Group 1 starts at (0, 4), outside the field, and flies into it.
    Bullet* bullet = Launch();
    bullet->m_acShoot = Engine::AudioClip::Create("shoot", 0.2f, 44100);
    Frames(10);
    EXPECT_TRUE(group->playAudios().empty());
    Frames(60);
    ASSERT_EQ(group->playAudios().size(), 1u);
    EXPECT_TRUE(bullet->isFlying()); // the field does not end a flight
    Engine::PlayerPrefs::Close();
}

} // namespace
