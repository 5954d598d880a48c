/*
 * Turns a GameSceneDesc into live scene objects and prepares the project-wide state they rely on.
 * Register applies the layer matrix and the component factories, then gives the scene manager a
 * closure that runs Build on every load. Build creates the objects in a fixed order, wires them
 * together and keeps the result in one static record, which objects() answers. The factories fill
 * components from template JSON through small readers that throw on a wrong shape. Build does not
 * run the setup itself, so a caller that skips Register must apply the layer settings first.
 */
#include "game/GameScene.h"

#include "game/Bullet.h"
#include "game/GameCloud.h"
#include "game/PlayManager.h"
#include "game/Player.h"
#include "game/RunPause.h"
#include "game/SpawnManager.h"

#include "framework/time/TimeManager.h"
#include "framework/ui/UIEventManager.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace Zibber {

namespace {

// Created on first use and overwritten by each Build. Before the first build it holds only empty
// references, and its weak references do not keep an unloaded scene's objects alive.
GameSceneObjects& LastBuilt() {
    static GameSceneObjects objects;
    return objects;
}

using Json = nlohmann::json;

// [x, y] (or one number for both) of a template property.
Engine::Vector2 ReadVector2(const Json& value) {
    // A single number fills both axes, so 0.36 reads as {0.36, 0.36}.
    if (value.is_number()) {
        const float s = value.get<float>();
        return {s, s};
    }
    // The length must be exactly two: [1, 2, 3] is refused, not cut short. A text element passes
    // this check but makes get<float>() throw.
    if (!value.is_array() || value.size() != 2)
        throw std::invalid_argument("expected [x, y] or a number");
    return {value[0].get<float>(), value[1].get<float>()};
}

// [r, g, b] or [r, g, b, a], each 0..1.
Engine::Color ReadColor(const Json& value) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        throw std::invalid_argument("expected [r, g, b] or [r, g, b, a]");
    // Alpha defaults to opaque: [1, 0.5, 0] reads as {1, 0.5, 0, 1}.
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
            value.size() == 4 ? value[3].get<float>() : 1.0f};
}

// Reads the properties both collider shapes share. An absent property makes no call, so the
// collider keeps the value it was created with.
void ReadCollider(Engine::Collider2D& collider, const Json& properties) {
    if (auto it = properties.find("offset"); it != properties.end())
        collider.offset(ReadVector2(*it));
    if (auto it = properties.find("isTrigger"); it != properties.end())
        collider.isTrigger(it->get<bool>());
}

// "sprite" is a registered name, or a whole sprite description (see SpriteRegistry::LoadJson)
// registered on first use under its name; an existing description of that name is kept, so
// every copy of a template draws the same thing.
std::string ReadSprite(const Json& value) {
    // A plain name is passed on without a lookup; only a full description is registered here.
    if (value.is_string())
        return value.get<std::string>();
    // The order of these tests matters: on a const JSON object, operator[] with a missing key is
    // undefined, so contains() has to come before it.
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string())
        throw std::invalid_argument("sprite: expected a name or a description with a name");
    std::string name = value["name"].get<std::string>();
    if (Engine::SpriteRegistry::Find(name) == nullptr) {
        // LoadJson takes text, so the single description is wrapped in an array and written back
        // out. If nothing was loaded, the first reported error, when there is one, goes into the
        // exception.
        const Engine::SpriteLoadResult result = Engine::SpriteRegistry::LoadJson(Json::array({value}).dump());
        if (result.loaded == 0)
            throw std::invalid_argument(
                "sprite " + name + ": " +
                (result.errors.empty() ? std::string("not registered") : result.errors.front()));
    }
    return name;
}

// Keeps the "Screen" trigger box on the camera's view, so the field follows a turned or resized
// screen (the play camera changes its size with the orientation).
class FieldArea final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::BoxCollider2D> m_area;

    void Fit() {
        // Both references are weak. Once the camera or the area is gone, the fit is skipped and
        // the area keeps its last size and place.
        const Engine::Camera* camera = m_camera.Get();
        Engine::BoxCollider2D* area = m_area.Get();
        if (camera == nullptr || area == nullptr)
            return;
        const Engine::Rect view = camera->worldBounds();
        // Size and position are written only when they differ, so a camera at rest costs two
        // comparisons per frame and leaves the collider untouched.
        if (area->size() != view.size())
            area->size(view.size());
        // Only x and y follow the camera. The area stays at z = 0 while the camera sits at z = -10
        // by default.
        const Engine::Vector3 centre{view.center().x, view.center().y, 0.0f};
        if (area->transform()->position() != centre)
            area->transform()->position(centre);
    }

protected:
    void Update() override { Fit(); }
};

// The first registration of a name wins, which lets RegisterComponentTypes run more than once
// without replacing a factory already in place.
void RegisterIfAbsent(const char* type, Engine::ComponentFactory factory) {
    if (!Engine::IsComponentTypeRegistered(type))
        Engine::RegisterComponentType(type, std::move(factory));
}

} // namespace

void GameScene::Register(GameSceneDesc desc) {
    ApplyLayerSettings();
    RegisterComponentTypes();
    // The closure owns its description, so every load builds from the same values long after the
    // caller's copy is gone. Whatever onBuilt captures must therefore outlive the registration
    // too.
    Engine::SceneManager::RegisterScene(BUILD_INDEX, SCENE_NAME, [desc = std::move(desc)] { Build(desc); });
}

void GameScene::SetTimeEndpoints(Tolvan::TimeManager& manager, const std::string& servicesUrl) {
    std::string base = servicesUrl;
    // Drops every trailing slash, since the paths are appended directly: "host//" becomes "host".
    // A base made only of slashes ends up empty and takes the branch below.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // Clearing, not just returning, also removes addresses the manager already had.
    if (base.empty()) {
        manager.m_szQuenbyUri.clear();
        manager.m_szGoogleUri.clear();
        return;
    }
    manager.m_szQuenbyUri = base + Tolvan::QuenbyTimeServer::Path;
    // The echo script's content key and library id; the local server does not check them.
    manager.m_szGoogleUri = base + Tolvan::TimeGoogleUserContents::Path + "?user_content_key=zibber&lib=zibber";
}

GameSceneObjects GameScene::Build(const GameSceneDesc& desc) {
    GameSceneObjects built;

    // The play manager first, so the spawner reads the play time of the current frame.
    built.playManager = Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();

    // RunPause shares the time manager's object, and the two are left out together; their
    // references in the result then stay empty.
    if (desc.timeManager) {
        Engine::SceneObject* timeObject = Engine::SceneObject::Create("TimeManager");
        Tolvan::TimeManager* timeManager = timeObject->AddComponent<Tolvan::TimeManager>();
        SetTimeEndpoints(*timeManager, desc.servicesUrl);
        built.timeManager = timeManager;
        built.runPause = timeObject->AddComponent<RunPause>();
    }

    if (desc.cloud)
        built.cloudManager = GameCloud::Build(desc.servicesUrl);

    if (desc.uiEventManager)
        built.uiEvents =
            Engine::SceneObject::Create("UIEventManager")->AddComponent<Tolvan::UIEventManager>();

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("PlayCamera");
    cameraObject->transform()->position(desc.cameraPosition);
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize(desc.cameraSize);
    camera->backgroundColor(desc.cameraBackground);
    built.camera = camera;

    // The hero is configured while inactive, so its creation step sees the scene's values.
    Engine::SceneObject* heroObject = Engine::SceneObject::Create("Hero");
    heroObject->SetActive(false);
    heroObject->layer(Engine::LayerMask::NameToLayer("Player"));
    heroObject->AddComponent<Engine::CircleCollider2D>()->radius(desc.heroRadius);
    Player* hero = heroObject->AddComponent<Player>();
    hero->m_fMoveSpeed = desc.heroMoveSpeed;
    hero->m_fMoveRange = desc.heroMoveRange;
    hero->m_vecMoveRangeRes = desc.heroMoveRangeRes;
    hero->m_bInvincible = desc.heroInvincible;
    // With an empty sprite name no renderer is added and m_spritePlayer is left as the Player
    // component set it.
    if (!desc.heroSprite.empty()) {
        auto* sprite = heroObject->AddComponent<Engine::SpriteRenderer>();
        sprite->sprite(desc.heroSprite);
        sprite->size(desc.heroSpriteSize);
        sprite->sortingOrder(10);
        hero->m_spritePlayer = sprite;
    }
    heroObject->SetActive(true);
    built.hero = hero;

    // The field's trigger area: a bullet entering it plays its sound. Without a fixed size it
    // covers the camera's view and follows it.
    Engine::SceneObject* screenObject = Engine::SceneObject::Create("Screen");
    screenObject->layer(Engine::LayerMask::NameToLayer("Screen"));
    Engine::BoxCollider2D* area = screenObject->AddComponent<Engine::BoxCollider2D>();
    // Most bullets in flight are inside it: as an area it keeps no pair with each of them.
    area->isArea(true);
    built.screenArea = area;
    // Both sides must be positive for a fixed area: (5, 0) still follows the view. A fixed area is
    // centred on the camera's starting x and y and does not move with it afterwards.
    if (desc.screenAreaSize.x > 0.0f && desc.screenAreaSize.y > 0.0f) {
        screenObject->transform()->position({desc.cameraPosition.x, desc.cameraPosition.y, 0.0f});
        area->size(desc.screenAreaSize);
    } else {
        auto* follow = screenObject->AddComponent<FieldArea>();
        follow->m_camera = camera;
        follow->m_area = area;
        // Fitted at once, because the first Update comes only later and the area would have its
        // default size and place until then.
        follow->Fit();
    }

    Engine::SceneObject* bulletRoot = Engine::SceneObject::Create("Bullets");
    built.bulletParent = bulletRoot->transform();

    Engine::SceneObject* spawnerObject = Engine::SceneObject::Create("SpawnManager");
    // Inactive while it is set up, as with the hero, so the bullet parent is in place before the
    // spawner's creation step runs.
    spawnerObject->SetActive(false);
    SpawnManager* spawner = spawnerObject->AddComponent<SpawnManager>();
    spawner->m_tfBulletParent = bulletRoot->transform();
    spawnerObject->SetActive(true);
    built.spawner = spawner;

    // Stored before the callback, so code called from onBuilt can already use objects(). The test
    // is needed because calling an empty std::function throws.
    LastBuilt() = built;
    if (desc.onBuilt)
        desc.onBuilt(built);
    return built;
}

const GameSceneObjects& GameScene::objects() {
    return LastBuilt();
}

void GameScene::ApplyLayerSettings() {
    Engine::PhysicsLayers& layers = Engine::PhysicsLayers::Project();
    const int player = layers.NameToLayer("Player");
    const int screen = layers.NameToLayer("Screen");
    const int bullet = layers.NameToLayer("Bullet");
    // The last argument means "ignore". For the Player row it is true for Player and Screen but
    // false for Bullet, which also turns that pair back on if it was off. Pairs between other
    // layers are not touched.
    for (int layer = 0; layer < Engine::PhysicsLayers::kLayerCount; ++layer) {
        layers.IgnoreLayerCollision(player, layer, layer != bullet);
        layers.IgnoreLayerCollision(screen, layer, layer != bullet);
    }
    // Tens of thousands of bullets would otherwise pair with each other in every step.
    layers.IgnoreLayerCollision(bullet, bullet, true);
}

void GameScene::RegisterComponentTypes() {
    // Template files name layers ("layer": "Bullet"); resolve them with the project's settings.
    Engine::SetLayerNameResolver([](std::string_view name) { return Engine::LayerMask::NameToLayer(name); });

    // Each factory adds its component first, then applies only the properties present in the
    // template; anything left out keeps the component's own default.
    RegisterIfAbsent("Bullet", [](Engine::SceneObject& object, const Json& properties) -> Engine::Component* {
        Bullet* bullet = object.AddComponent<Bullet>();
        if (auto it = properties.find("shootClip"); it != properties.end())
            bullet->m_szShootClip = it->get<std::string>();
        return bullet;
    });
    RegisterIfAbsent("SpriteRenderer",
                     [](Engine::SceneObject& object, const Json& properties) -> Engine::Component* {
                         auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
                         if (auto it = properties.find("sprite"); it != properties.end())
                             renderer->sprite(ReadSprite(*it));
                         if (auto it = properties.find("size"); it != properties.end())
                             renderer->size(ReadVector2(*it));
                         if (auto it = properties.find("color"); it != properties.end())
                             renderer->color(ReadColor(*it));
                         if (auto it = properties.find("sortingOrder"); it != properties.end())
                             renderer->sortingOrder(Engine::JsonInteger<int>(*it, "sortingOrder"));
                         return renderer;
                     });
    // The radius belongs to the circle alone; offset and trigger flag go through ReadCollider, as
    // for the box.
    RegisterIfAbsent("CircleCollider2D",
                     [](Engine::SceneObject& object, const Json& properties) -> Engine::Component* {
                         auto* collider = object.AddComponent<Engine::CircleCollider2D>();
                         if (auto it = properties.find("radius"); it != properties.end())
                             collider->radius(it->get<float>());
                         ReadCollider(*collider, properties);
                         return collider;
                     });
    RegisterIfAbsent("BoxCollider2D",
                     [](Engine::SceneObject& object, const Json& properties) -> Engine::Component* {
                         auto* collider = object.AddComponent<Engine::BoxCollider2D>();
                         // A single number gives a square: "size": 0.5 makes a box of 0.5 by 0.5.
                         if (auto it = properties.find("size"); it != properties.end())
                             collider->size(ReadVector2(*it));
                         ReadCollider(*collider, properties);
                         return collider;
                     });
}

} // namespace Zibber
