/*
 * Describes the game scene for a window and, once its objects exist, adds what the window needs.
 * Register passes GameScene a description whose onBuilt callback runs Decorate. That sets up the
 * events and the camera, then builds the optional panels, sound, message boxes and ads as the
 * window's description asks, and creates the view last.
 */
#include "game/WindowScene.h"

#include "game/CloudKeys.h"
#include "game/ControllerPanels.h"
#include "game/GameTexts.h"
#include "game/NSoundManager.h"
#include "game/PlayCamera.h"

#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIMessageBoxBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Zibber {

namespace {

// The OK and yes/no message boxes over everything else, for the cloud save's backup and restore
// (reached with CloudKeys until the options popup offers them).
void BuildMessageBoxes() {
    // An event system already in the scene is kept; a second one is not added.
    if (Engine::UI::EventSystem::current() == nullptr)
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* object = Engine::UI::CreateUIObject("PopupCanvas");
    auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode(Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({720.0f, 1280.0f});
    scaler->matchWidthOrHeight(0.5f);
    auto* canvas = object->AddComponent<Engine::UI::Canvas>();
    // Above the rewarded-video canvas, which sorts at 10.
    canvas->sortingOrder(100);
    Tolvan::UIMessageBoxBuilder::BuildOk(object->transform());
    Tolvan::UIMessageBoxBuilder::BuildYesNo(object->transform());
    Engine::SceneObject::Create("CloudKeys")->AddComponent<CloudKeys>();
}

} // namespace

GameSceneDesc WindowScene::Desc(const WindowSceneDesc& desc) {
    GameSceneDesc scene;
    scene.heroSprite = PlayView::HERO_SPRITE;
    scene.cameraSize = PORTRAIT_VIEW;
    scene.servicesUrl = desc.servicesUrl;
    // The description is captured by value, because the callback can run after the caller's own
    // object is gone.
    scene.onBuilt = [desc](const GameSceneObjects& built) { Decorate(built, desc); };
    return scene;
}

void WindowScene::Register(const WindowSceneDesc& desc) {
    PlayView::RegisterSprites();
    GameScene::Register(Desc(desc));
}

Engine::Ref<PlayView> WindowScene::Decorate(const GameSceneObjects& built, const WindowSceneDesc& desc) {
    PlayView::RegisterSprites(); // unchanged descriptions keep their textures
    // An object that was not built gives null here, and its step is skipped while the rest goes
    // on.
    if (Tolvan::UIEventManager* events = built.uiEvents.Get())
        events->m_bFullScreen = desc.fullScreen; // before its first frame, where it applies it

    if (Engine::Camera* camera = built.camera.Get()) {
        auto* placement = camera->sceneObject()->AddComponent<PlayCamera>();
        placement->m_camera = camera;
        // Both settings take the position the scene gave the camera, so portrait and landscape
        // differ only in view size. Moving the camera before this line moves both.
        const Engine::Vector3 at = camera->transform()->position();
        placement->m_camSetPortrait = CameraSetting{at, PORTRAIT_VIEW};
        placement->m_camSetLandscape = CameraSetting{at, LANDSCAPE_VIEW};
    }
    GameTexts::EnsureLocalizer(); // the view and the panels read their texts through it
    if (desc.controllerPanels)
        ControllerPanels::BuildOverlay();
    if (desc.sound)
        NSoundManager::Create();
    if (desc.messageBoxes)
        BuildMessageBoxes();
    if (desc.ads)
        GameAds::Build(desc.adsDesc);
    // Created after EnsureLocalizer, since the view reads its texts through it.
    return Engine::SceneObject::Create("PlayView")->AddComponent<PlayView>();
}

} // namespace Zibber
