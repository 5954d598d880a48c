#include "game/scene/WindowScene.h"

#include "game/record/CloudKeys.h"
#include "game/record/GameFunnel.h"
#include "game/controllers/ControllerPanels.h"
#include "game/texts/GameTexts.h"
#include "game/sound/NSoundManager.h"
#include "game/run/PlayManager.h"
#include "game/screens/PlayCamera.h"
#include "game/screens/PlayFieldFraming.h"
#include "game/screens/PlayScreens.h"
#include "game/screens/RunFeedback.h"
#include "game/screens/ScreenCanvas.h"
#include "game/screens/ScreenStyle.h"

#include "framework/cloud/CloudManager.h"
#include "framework/diagnostics/device/FrameRateManager.h"
#include "framework/diagnostics/device/NetworkStatus.h"
#include "framework/online/AnalyticsHook.h"
#include "framework/online/FirebaseManager.h"
#include "framework/online/OnlinePanelsBuilder.h"
#include "framework/online/UIRequestReview.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UIOptionBase.h"
#include "framework/ui/UISettingsPopupBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Zibber {

namespace {

// The OK and yes/no message boxes over everything else: the lobby's quit question, and the cloud
// save's backup and restore (reached with CloudKeys until the options popup offers them).
void OpenOptions() {
    if (Tolvan::UIOptionBase* options = Tolvan::UIOptionBase::instance())
        options->Open();
}

void BuildMessageBoxes() {
    Engine::UI::Canvas* canvas = ScreenCanvas::Create("PopupCanvas", 100);
    // The settings first, so a message box they open (backup, restore) shows over them.
    Tolvan::UISettingsPopupBuilder::BuildOptions(canvas->transform());
    Tolvan::UISettingsPopupBuilder::BuildLanguage(canvas->transform());
    Tolvan::UISettingsPopupBuilder::BuildPause(canvas->transform());
    // The online panels: the leaderboard view over the game services, the share notice, and the
    // cross promotion, which shows itself when a list address is set.
    Tolvan::UILeaderboardView::services(Tolvan::CloudManager::sharedGameServices());
    Tolvan::OnlinePanelsBuilder::BuildLeaderboard(canvas->transform());
    Tolvan::OnlinePanelsBuilder::BuildShareNotice(canvas->transform());
    if (!Tolvan::CrossPromotion::CONFIG_URL().empty())
        Tolvan::OnlinePanelsBuilder::BuildCrossPromotion(canvas->transform());
    Tolvan::UIMessageBoxBuilder::BuildOk(canvas->transform());
    Tolvan::UIMessageBoxBuilder::BuildYesNo(canvas->transform());
    PlayScreens::onOpenOptions().Add(&OpenOptions);
    // Every few results ask for a review, as the prompt counts them.
    auto* review = canvas->sceneObject()->AddComponent<Tolvan::UIRequestReview>();
    review->m_szUrlGooglePlay = PlayScreens::STORE_URL;
    PlayManager::onPlayResult().Add(&Tolvan::UIRequestReview::RequestStoreReview);
    Engine::SceneObject::Create("CloudKeys")->AddComponent<CloudKeys>();
}

} // namespace

GameSceneDesc WindowScene::Desc(const WindowSceneDesc& desc) {
    GameSceneDesc scene;
    scene.heroSprite = PlayView::HERO_SPRITE;
    scene.cameraSize = PORTRAIT_VIEW;
    scene.cameraBackground = ScreenStyle::FIELD;
    scene.uiEventManager = false; // the screens' canvas carries it: the UI's root
    scene.servicesUrl = desc.servicesUrl;
    scene.onBuilt = [desc](const GameSceneObjects& built) { Decorate(built, desc); };
    return scene;
}

void WindowScene::RegisterSprites() {
    PlayView::RegisterSprites();
    Engine::SpriteDesc ring;
    ring.name = START_RING_SPRITE;
    ring.shape = Engine::SpriteShape::Ring;
    ring.thickness = 0.12f;
    ring.pixelWidth = ring.pixelHeight = 128;
    Engine::SpriteRegistry::Register(ring);
}

void WindowScene::Register(const WindowSceneDesc& desc) {
    RegisterSprites();
    GameScene::Register(Desc(desc));
}

void WindowScene::AddDeviceServices(const WindowSceneDesc& desc) {
    // The options popup switches the frame rate and asks for backup and restore.
    Tolvan::UIOptionBase::frameRateSetting() = &Tolvan::FrameRateManager::currentFrameRate();
    Tolvan::UIOptionBase::askSaveCloud() = &Tolvan::CloudManager::AskSaveCloud;
    Tolvan::UIOptionBase::askLoadCloud() = &Tolvan::CloudManager::AskLoadCloud;
    auto* frameRate = Engine::SceneObject::Create("FrameRateManager")->AddComponent<Tolvan::FrameRateManager>();
    frameRate->m_isShowFrameRate = desc.showFrameRate;
    Tolvan::FrameRateDisplayOption label;
    label.m_iFontSize = FRAME_RATE_FONT_SIZE; // the default fills a phone held upright
    frameRate->m_fFrameRateDisplay = label;
    if (!desc.onlineServices)
        return;
    Engine::SceneObject* services = Engine::SceneObject::Create("OnlineServices");
    services->AddComponent<Tolvan::FirebaseManager>();
    services->AddComponent<GameFunnel>();
    Tolvan::NetworkStatus::Instance(); // found or made, kept for the process
    // Clicks on cross promotion and shares are logged by the analytics service.
    Tolvan::AnalyticsHook::Bind([](const std::string& name, const Tolvan::AnalyticsHook::Parameters& parameters) {
        Tolvan::FirebaseManager::Analytics::LogEvent(name, parameters);
    });
}

Engine::Ref<PlayView> WindowScene::Decorate(const GameSceneObjects& built, const WindowSceneDesc& desc) {
    RegisterSprites(); // unchanged descriptions keep their textures
    GameTexts::EnsureLocalizer(); // the view, the screens and the panels read their texts through it

    PlayCamera* placement = nullptr;
    if (Engine::Camera* camera = built.camera.Get()) {
        placement = camera->sceneObject()->AddComponent<PlayCamera>();
        placement->m_camera = camera;
        const Engine::Vector3 at = camera->transform()->position();
        placement->m_camSetPortrait = CameraSetting{at, PORTRAIT_VIEW};
        placement->m_camSetLandscape = CameraSetting{at, LANDSCAPE_VIEW};
    }
    ControllerPanels::Built panels;
    if (desc.controllerPanels)
        panels = ControllerPanels::BuildOverlay();
    PlayScreens::Built screens;
    if (built.uiEvents.Get() == nullptr) {
        screens = PlayScreens::Build(built.camera.Get());
        if (Tolvan::UIEventManager* events = screens.uiEvents.Get())
            events->m_bFullScreen = desc.fullScreen; // before its first frame, where it applies it
    } else if (Tolvan::UIEventManager* events = built.uiEvents.Get()) {
        events->m_bFullScreen = desc.fullScreen;
    }
    Engine::SceneObject* feedbackObject = Engine::SceneObject::Create("RunFeedback");
    auto* ring = feedbackObject->AddComponent<Engine::SpriteRenderer>();
    ring->sprite(START_RING_SPRITE);
    ring->sortingOrder(11); // over the hero
    auto* feedback = feedbackObject->AddComponent<RunFeedback>();
    feedback->m_hero = built.hero;
    feedback->m_ring = ring;
    feedback->m_flash = screens.flash;
    feedback->m_camera = built.camera;
    if (placement != nullptr) {
        // The hero's whole range in the part of the screen the controls leave free.
        auto* framing = placement->sceneObject()->AddComponent<PlayFieldFraming>();
        framing->m_playCamera = placement;
        framing->m_controls = panels.root;
        framing->m_hero = built.hero;
    }
    if (desc.sound)
        NSoundManager::Create();
    AddDeviceServices(desc);
    if (desc.messageBoxes)
        BuildMessageBoxes();
    if (desc.ads)
        GameAds::Build(desc.adsDesc);
    return Engine::SceneObject::Create("PlayView")->AddComponent<PlayView>();
}

} // namespace Zibber
