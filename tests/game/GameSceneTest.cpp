#include "game/scene/GameScene.h"
#include "GameplayFixture.h"

#include "game/bullets/Bullet.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"
#include "game/bullets/SpawnManager.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/device/Random.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using Zibber::Bullet;
using Zibber::GameScene;
using Zibber::GameSceneDesc;
using Zibber::GameSceneObjects;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;

// The shipped resources, the game's project settings and a headless 720 x 1280 screen.
class GameSceneTest : public GameplayTest::ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        Engine::HeadlessBackend::Install();
    }

    static GameSceneObjects Load(GameSceneDesc desc = {}) {
        GameScene::Register(std::move(desc));
        EXPECT_TRUE(Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX));
        Engine::Runtime::Step();
        return GameScene::objects();
    }

    // Frames until the run ends or `seconds` of play have passed.
    static void PlayFor(float seconds) {
        while (PlayManager::playStatus().value() == PLAY_STATUS::PLAYING &&
               PlayManager::playTime().Value() < seconds)
            Engine::Runtime::Step();
    }
};

TEST_F(GameSceneTest, EveryShippedBulletTemplateMakesAPooledTriggerOnTheBulletLayer) {
    GameScene::Register();
    int checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZIBBER_RESOURCES_DIR) + "/Templates/Bullets")) {
        const std::string path = "Templates/Bullets/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        const auto templ = Engine::Resources::LoadTemplate(path);
        ASSERT_NE(templ, nullptr);
        Engine::SceneObject* copy = templ->Instantiate().Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->layer(), Engine::LayerMask::NameToLayer("Bullet"));
        EXPECT_NE(copy->GetComponent<Bullet>(), nullptr);
        EXPECT_FALSE(copy->GetComponent<Bullet>()->m_szShootClip.empty());
        ASSERT_NE(copy->GetComponent<Engine::Collider2D>(), nullptr);
        EXPECT_TRUE(copy->GetComponent<Engine::Collider2D>()->isTrigger());
        const auto* sprite = copy->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->spriteDesc(), nullptr); // the inline description was registered
        ++checked;
    }
    EXPECT_GE(checked, 1);
    // Every bullet the shipped table names has its template.
    ASSERT_TRUE(Engine::Resources::LoadText(Zibber::BulletData::TABLE_PATH).has_value());
    Zibber::BulletData::LoadTable();
    std::set<std::string> paths;
    for (const auto& group : Zibber::BulletData::Table())
        for (const auto& row : group.second)
            paths.insert(row->bulletResource());
    for (const std::string& path : paths)
        EXPECT_NE(Bullet::GetTemplate(path), nullptr) << path;
}

// A "sortingOrder" that does not fit an int fails that field as a wrong type does: the renderer
// keeps its default order and the object is still built.
TEST_F(GameSceneTest, ASortingOrderThatDoesNotFitFailsThatField) {
    GameScene::Register();
    for (const char* order : {"1e300", "-3e9", "\"front\"", "-7"}) {
        SCOPED_TRACE(order);
        const auto templ = Engine::Template::Parse(
            std::string(R"({"components": [{"type": "SpriteRenderer", "properties": {"sortingOrder": )") +
            order + "}}]}");
        ASSERT_NE(templ, nullptr);
        Engine::SceneObject* copy = templ->Instantiate().Get();
        ASSERT_NE(copy, nullptr);
        const auto* sprite = copy->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingOrder(), std::string(order) == "-7" ? -7 : 0);
    }
}

TEST_F(GameSceneTest, BuildsTheSceneFromItsValues) {
    int built = 0;
    GameSceneDesc desc;
    desc.heroMoveSpeed = 4.5f;
    desc.onBuilt = [&built](const GameSceneObjects& objects) {
        ++built;
        EXPECT_TRUE(objects.hero);
    };
    const GameSceneObjects objects = Load(desc);
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(objects.playManager && objects.hero && objects.spawner && objects.screenArea &&
                objects.camera);
    EXPECT_EQ(objects.hero->m_fMoveSpeed, 4.5f);
    EXPECT_NEAR(objects.hero->adjustMoveRange(), 2.0f, 1e-5f);
    EXPECT_EQ(objects.spawner->m_tfBulletParent, objects.bulletParent);
    // The field area covers the camera's view at the screen's shape.
    EXPECT_NEAR(objects.screenArea->size().y, 10.0f, 1e-5f);
    EXPECT_NEAR(objects.screenArea->size().x, 10.0f * 720.0f / 1280.0f, 1e-4f);
    EXPECT_EQ(objects.camera->orthographicSize(), 5.0f);

    // Turned to landscape with a smaller view, the field area follows within a frame.
    Engine::Screen::SetResolution(1280, 720);
    objects.camera->orthographicSize(3.0f);
    Engine::Runtime::Step();
    EXPECT_NEAR(objects.screenArea->size().y, 6.0f, 1e-4f);
    EXPECT_NEAR(objects.screenArea->size().x, 6.0f * 1280.0f / 720.0f, 1e-3f);
    Engine::Screen::Reset();

    // Loading the scene again builds it afresh.
    Engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(objects.hero);
}

TEST_F(GameSceneTest, LayersLetOnlyBulletsTouchTheHeroAndTheField) {
    GameScene::ApplyLayerSettings();
    const int player = Engine::LayerMask::NameToLayer("Player");
    const int screen = Engine::LayerMask::NameToLayer("Screen");
    const int bullet = Engine::LayerMask::NameToLayer("Bullet");
    EXPECT_FALSE(Engine::Physics2D::GetIgnoreLayerCollision(bullet, player));
    EXPECT_FALSE(Engine::Physics2D::GetIgnoreLayerCollision(bullet, screen));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreLayerCollision(player, screen));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreLayerCollision(bullet, bullet));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreLayerCollision(player, 0));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreLayerCollision(screen, 0));
}

// The shipped level, played headless: bullets come, the hero standing inside the field is not
// ended by the field itself, and a hero that stands still is hit sooner or later.
TEST_F(GameSceneTest, PlaysARunOfTheShippedTablesHeadless) {
    Engine::Random::InitState(3);
    GameSceneDesc desc;
    desc.heroInvincible = true;
    GameSceneObjects objects = Load(desc);
    Zibber::BulletSpawnData::LoadTable(); // earlier tests in this process used other tables
    ASSERT_FALSE(Zibber::BulletSpawnData::Table().empty());
    PlayManager::ReqStartPlay();
    PlayFor(10.0f);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::PLAYING);
    EXPECT_GT(Bullet::launchCount(), 0u);
    for (const auto& ref : Bullet::flyingBullets())
        EXPECT_EQ(ref->transform()->parent(), objects.bulletParent.Get());

    objects.hero->m_bInvincible = false;
    PlayFor(600.0f);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::RESULT);
    PlayManager::ReqExitPlay();
    EXPECT_TRUE(Bullet::flyingBullets().empty());
}

// The shipped level keeps raising the bullets in flight for minutes; its first run start makes
// them all, so the bullets of every template stay as many as the start made.
TEST_F(GameSceneTest, TheRunStartMakesEveryBulletTheShippedLevelFlies) {
    Engine::Random::InitState(5);
    GameSceneDesc desc;
    desc.heroInvincible = true;
    Load(desc);
    Zibber::BulletSpawnData::LoadTable(); // earlier tests in this process used other tables
    PlayManager::ReqStartPlay();
    std::map<std::string, std::size_t> made;
    for (const auto& [volley, rows] : Zibber::BulletData::Table())
        for (const auto& row : rows)
            made[row->bulletResource()] = Bullet::GetBulletStack(row->bulletResource())->size();
    const auto existing = [](const std::string& path) {
        std::size_t count = Bullet::GetBulletStack(path)->size();
        for (const auto& flying : Bullet::flyingBullets())
            count += *flying->resourcePath() == path ? 1 : 0;
        return count;
    };
    std::size_t most = 0;
    while (PlayManager::playTime().Value() < 150.0f) {
        Engine::Runtime::Step();
        most = std::max(most, Bullet::flyingBullets().size());
    }
    for (const auto& [path, count] : made)
        EXPECT_EQ(existing(path), count) << path;
    EXPECT_GT(most, 40u);
}

} // namespace
