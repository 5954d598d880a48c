#pragma once
// A headless world for the bullet and spawner tests: the play manager, the layer matrix of the
// game (bullets touch only the hero and the field), a bullet template "Test/Bullet" registered
// in code, and helpers that load small bullet and spawn tables from rows.

#include "game/bullets/Bullet.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace GameplayTest {

inline constexpr const char* kBulletHeader =
    "Key,Group,isCircle,Pos_X,Pos_Y,PosRandomX_Min,PosRandomX_Max,PosRandomY_Min,PosRandomY_Max,MoveSpeed,"
    "RandomSpeed,MoveDirection,RandomDirection,LifeTime,BulletResource";
inline constexpr const char* kSpawnHeader =
    "key,GroupID,SpawnTiming,LoopInterval,LoopEnd,LoopAngleAdder,RandomGroupID";
inline constexpr const char* kTemplate = "Test/Bullet";
inline constexpr int kBulletLayer = 3;

inline std::string Table(const char* header, std::initializer_list<std::string> rows) {
    std::string text = std::string(header) + "\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

// A bullet row of group `group`: start (x, y) (or radius and angle in circle placement), speed,
// direction in degrees, lifetime; no random spreads.
inline std::string BulletRow(int key, int group, float x, float y, float speed, float direction,
                             float lifeTime, bool circle = false, const std::string& path = kTemplate) {
    return std::to_string(key) + "," + std::to_string(group) + "," + (circle ? "1" : "0") + "," +
           std::to_string(x) + "," + std::to_string(y) + ",0,0,0,0," + std::to_string(speed) + ",0," +
           std::to_string(direction) + ",0," + std::to_string(lifeTime) + "," + path;
}

class GameplayFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_savedLayers = Engine::PhysicsLayers::Project();
        Zibber::GameScene::ApplyLayerSettings();
        Engine::HeadlessBackend::Install();
        Engine::Templates::Register(kTemplate, [](Engine::SceneObject& root) {
            root.layer(kBulletLayer);
            root.AddComponent<Engine::CircleCollider2D>()->radius(0.1f);
            root.AddComponent<Zibber::Bullet>();
        });
        Engine::SceneObject::Create("PlayManager")->AddComponent<Zibber::PlayManager>();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Templates::Unregister(kTemplate);
        Engine::PhysicsLayers::Project() = m_savedLayers;
        Zibber::BulletData::LoadTable(std::nullopt);
        Zibber::BulletSpawnData::LoadTable(std::nullopt);
    }

    static void LoadBullets(std::initializer_list<std::string> rows) {
        ASSERT_TRUE(Zibber::BulletData::LoadTable(Table(kBulletHeader, rows)));
    }
    static void LoadSpawns(std::initializer_list<std::string> rows) {
        ASSERT_TRUE(Zibber::BulletSpawnData::LoadTable(Table(kSpawnHeader, rows)));
    }

    // A hero on the "Player" layer with a small trigger, at the origin.
    static Zibber::Player* MakeHero() {
        Engine::SceneObject* object = Engine::SceneObject::Create("Hero");
        object->layer(Engine::LayerMask::NameToLayer("Player"));
        object->AddComponent<Engine::CircleCollider2D>()->radius(0.1f);
        return object->AddComponent<Zibber::Player>();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }

private:
    Engine::PhysicsLayers m_savedLayers;
};

// A fresh world over the shipped resources, with the project's layer matrix and the game's
// tables restored afterwards.
class ResourcesFixture : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_savedLayers = Engine::PhysicsLayers::Project();
        m_savedRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Resources::SetRoot(m_savedRoot);
        Engine::PhysicsLayers::Project() = m_savedLayers;
        Zibber::BulletData::LoadTable(std::nullopt);
        Zibber::BulletSpawnData::LoadTable(std::nullopt);
    }

private:
    Engine::PhysicsLayers m_savedLayers;
    std::filesystem::path m_savedRoot;
};

} // namespace GameplayTest
