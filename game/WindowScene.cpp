#include "game/WindowScene.h"

#include "game/PlayManager.h"
#include "game/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Zibber {

Engine::Ref<PlayView> WindowScene::Build() {
    PlayView::RegisterSprites();

    Engine::SceneObject* camera = Engine::SceneObject::Create("PlayCamera");
    camera->transform()->position({0.0f, 0.0f, -10.0f});
    camera->AddComponent<Engine::Camera>()->backgroundColor({0.06f, 0.07f, 0.12f, 1.0f});

    Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();

    Engine::SceneObject* hero = Engine::SceneObject::Create("Player");
    auto* sprite = hero->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite(PlayView::HERO_SPRITE);
    sprite->size({0.5f, 0.5f});
    sprite->sortingOrder(10);
    auto* player = hero->AddComponent<Player>();
    player->m_spritePlayer = sprite;
    player->m_fMoveSpeed = 3.0f;

    return Engine::SceneObject::Create("PlayView")->AddComponent<PlayView>();
}

} // namespace Zibber
