// The window's view on the headless backend: keys and clicks injected frame by frame, the hero's
// held directions and the play status read back, and the texts the view queues.
#include "game/screens/PlayView.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/scene/GameScene.h"
#include "game/texts/GameTexts.h"
#include "game/screens/PlayCamera.h"
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"
#include "game/controllers/UIControllerArrowButton.h"
#include "game/scene/WindowScene.h"

#include "ControllerFixture.h"
#include "framework/ads/AdOverlay.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/time/TimeFormat.h"
#include "platform/ads/LocalAdSdk.h"
#include "platform/culture/Culture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Zibber::PLAY_STATUS;
using Zibber::Player;
using Zibber::PlayManager;
using Zibber::PlayView;
using Direction = Player::MOVE_DIRECTION;
using Engine::InputFeed;
using Engine::KeyCode;

class PlayViewTest : public ControllerTestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        Engine::Application::CancelQuit();
        InputFeed::Reset();
        m_backend = Engine::HeadlessBackend::Install();
        Engine::SceneObject::Create("PlayManager")->AddComponent<PlayManager>();
        auto* hero = Engine::SceneObject::Create("Player")->AddComponent<Player>();
        hero->m_fMoveSpeed = 1.0f;
        // The screens read their texts through the game's localiser (its language kept in the
        // fixture's scratch store).
        m_savedRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        Zibber::GameTexts::EnsureLocalizer();
        m_view = Engine::SceneObject::Create("PlayView")->AddComponent<PlayView>();
        Engine::Runtime::Step();
        PlayManager::ReqExitPlay(); // the lobby, whatever an earlier test left
        Engine::Runtime::Step();
    }
    void TearDown() override {
        Engine::Application::CancelQuit();
        InputFeed::Reset();
        ControllerFixture::TearDown();
        Engine::Resources::SetRoot(m_savedRoot);
    }

    // Runs one frame with `input` fed before it.
    void Frame(const std::function<void()>& input = {}) {
        if (input)
            m_backend->Inject(input);
        Engine::Runtime::Step();
    }
    static void Tap(KeyCode key) {
        InputFeed::KeyDown(key);
        InputFeed::KeyUp(key);
    }
    static PLAY_STATUS Status() { return PlayManager::playStatus().value(); }
    static bool HeroMoving(Direction d) { return Player::currentInstance()->IsMoving(d); }
    bool ShowsText(const std::string& text) const {
        for (const Zibber::PlayLabel& label : m_view->labels())
            if (label.text == text)
                return true;
        return false;
    }

    Engine::HeadlessBackend* m_backend = nullptr;
    Engine::Ref<PlayView> m_view;
    std::filesystem::path m_savedRoot;
};

// Either key of a direction holds it; it is let go only when both are up. Opposite keys hold
// both directions, as two pressed arrow buttons would.
TEST_F(PlayViewTest, ArrowsAndWasdHoldTheHerosDirections) {
    Frame([] { Tap(KeyCode::Space); });
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);

    Frame([] {
        InputFeed::KeyDown(KeyCode::LeftArrow);
        InputFeed::KeyDown(KeyCode::A);
        InputFeed::KeyDown(KeyCode::W);
    });
    EXPECT_TRUE(HeroMoving(Direction::LEFT));
    EXPECT_TRUE(HeroMoving(Direction::UP));
    EXPECT_FALSE(HeroMoving(Direction::RIGHT));
    Frame([] { InputFeed::KeyUp(KeyCode::LeftArrow); });
    EXPECT_TRUE(HeroMoving(Direction::LEFT)) << "A still holds it";
    Frame([] {
        InputFeed::KeyUp(KeyCode::A);
        InputFeed::KeyDown(KeyCode::RightArrow);
        InputFeed::KeyDown(KeyCode::S);
    });
    EXPECT_FALSE(HeroMoving(Direction::LEFT));
    EXPECT_TRUE(HeroMoving(Direction::RIGHT));
    EXPECT_TRUE(HeroMoving(Direction::DOWN));
    EXPECT_TRUE(HeroMoving(Direction::UP));
    Frame([] {
        InputFeed::KeyUp(KeyCode::W);
        InputFeed::KeyUp(KeyCode::S);
        InputFeed::KeyUp(KeyCode::RightArrow);
    });
    for (Direction d : {Direction::LEFT, Direction::RIGHT, Direction::UP, Direction::DOWN}) {
        EXPECT_FALSE(HeroMoving(d));
        EXPECT_FALSE(m_view->IsSteering(d));
    }
}

// The start keys stand for the screens' start buttons: a key ignored for a moment after a hit,
// then a start key plays again, and a key held through the start steers the new run at once.
TEST_F(PlayViewTest, StartKeysPlayAgainAfterAMoment) {
    Frame([] { Tap(KeyCode::Space); });
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    for (int i = 0; i < 60; ++i)
        Frame();

    Frame([] { InputFeed::KeyDown(KeyCode::D); });
    PlayManager::ReqResultPlay(); // what the hero's first contact asks for
    Frame([] { Tap(KeyCode::Return); });
    EXPECT_EQ(Status(), PLAY_STATUS::RESULT) << "too soon after the hit";
    EXPECT_TRUE(HeroMoving(Direction::RIGHT)) << "held until the next reset";

    for (int i = 0; i < 40; ++i)
        Frame();
    Frame([] { Tap(KeyCode::Return); });
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_TRUE(HeroMoving(Direction::RIGHT)) << "D is still down: the new run hears it again";
    EXPECT_LT(static_cast<float>(PlayManager::playTime()), 0.1f);
}

// The view reads no back key: Escape changes nothing here in any status (the screens' chain
// answers it), and a click on the field does not start a run (the lobby's button does).
TEST_F(PlayViewTest, EscapeAndFieldClicksAreNotTheViewsToAnswer) {
    Frame([] { Tap(KeyCode::Escape); });
    Frame([] { InputFeed::MouseButtonDown(0, {10.0f, 10.0f}); });
    Frame([] { InputFeed::MouseButtonUp(0, {10.0f, 10.0f}); });
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    PlayManager::ReqStartPlay();
    PlayManager::ReqResultPlay();
    for (int i = 0; i < 60; ++i)
        Frame();
    Frame([] { Tap(KeyCode::Escape); });
    EXPECT_EQ(Status(), PLAY_STATUS::RESULT);
    EXPECT_TRUE(m_view->labels().empty()) << "the screens write their own texts";
}

// The window's scene on the headless backend: the play camera follows the screen's shape and
// always keeps the hero's whole range, and the hero's sprite, in view.
// The scene keeps its language (and controller) in the fixture's scratch store.
using WindowSceneTest = ControllerTestSupport::ControllerFixture;

bool HeroMoving(Direction d) {
    return Player::currentInstance()->IsMoving(d);
}

// During a run a press on an arrow button holds its direction; on the lobby, which lies over the
// controls, the same press reaches no control.
TEST_F(WindowSceneTest, TheLobbyTakesThePressesOverTheControls) {
    Engine::Screen::Reset();
    InputFeed::Reset();
    auto* backend = Engine::HeadlessBackend::Install(Engine::HeadlessDesc{1.0 / 60.0, 720, 1280});
    Zibber::GameScene::ApplyLayerSettings();
    Zibber::WindowSceneDesc desc;
    desc.sound = false;
    const auto root = Engine::Resources::Root();
    Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
    Zibber::BulletData::LoadTable(); // the shipped level: a run that does not end at once
    Zibber::BulletSpawnData::LoadTable();
    Zibber::GameSceneDesc scene = Zibber::WindowScene::Desc(desc);
    scene.heroInvincible = true;
    Zibber::GameScene::Build(scene);
    Engine::Runtime::Step();
    auto* arrow = Engine::FindObjectOfType<Zibber::UIControllerArrowButton>();
    ASSERT_NE(arrow, nullptr);
    const auto corners = arrow->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
    const Engine::Vector2 onButton{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const auto press = [&](bool down) {
        backend->Inject([down, onButton] {
            InputFeed::MouseMove(onButton);
            if (down)
                InputFeed::MouseButtonDown(0, onButton);
            else
                InputFeed::MouseButtonUp(0, onButton);
        });
        Engine::Runtime::Step();
    };
    press(true);
    EXPECT_FALSE(HeroMoving(arrow->m_eDirection)) << "the lobby is open";
    press(false);
    PlayManager::ReqStartPlay();
    Engine::Runtime::Step();
    press(true);
    EXPECT_TRUE(HeroMoving(arrow->m_eDirection));
    press(false);
    EXPECT_FALSE(HeroMoving(arrow->m_eDirection));
    Engine::Resources::SetRoot(root);
    InputFeed::Reset();
    Engine::Screen::Reset();
}

// While the ad SDK's consent question covers the screen, the view queues no texts over it and a
// start key starts nothing; once answered, the lobby is back.
TEST_F(PlayViewTest, AnAdCoveringTheScreenKeepsTheStartKeysBack) {
    Platform::Ads::LocalAdSdkDesc desc;
    desc.testMode = true;
    auto sdk = std::make_shared<Platform::Ads::LocalAdSdk>(desc);
    Tolvan::AdOverlay::Create(sdk);
    sdk->InitializeWithConsentDialog("0123456789abcdef0123456789abcdef", 0);
    Frame();
    Frame([] { Tap(KeyCode::Space); });
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);

    sdk->AnswerConsent(true);
    sdk->WaitIdle();
    Frame(); // the overlay, made after the view, notes the answer after the view's step
    Frame();
    Frame([] { Tap(KeyCode::Space); });
    EXPECT_EQ(Status(), PLAY_STATUS::PLAYING);
}

} // namespace
