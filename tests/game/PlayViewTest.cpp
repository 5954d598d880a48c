// The window's view on the headless backend: keys and clicks injected frame by frame, the hero's
// held directions and the play status read back, and the texts the view queues.
#include "game/PlayView.h"
#include "game/GameScene.h"
#include "game/GameTexts.h"
#include "game/PlayCamera.h"
#include "game/PlayManager.h"
#include "game/Player.h"
#include "game/UIControllerArrowButton.h"
#include "game/WindowScene.h"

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
#include "engine/ui/ImmediateLabel.h"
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

TEST(PlayViewFormat, TimesReadAsTheScreensShowThem) {
    const std::string culture = Platform::Culture::CurrentName();
    ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    struct Case {
        float seconds;
        const char* playTime;
        const char* record;
    };
    const Case cases[] = {
        {0.0f, "", "0.00"},
        {-1.0f, "", "0.00"},
        {5.5f, "5.50", " 5.5s"},
        {12.0f, "12.00", " 12s"},
        {12.34f, "12.34", " 12.3s"},
        {60.0f, "60.00", " 60s"}, // a unit shows only past a whole one
        {75.25f, "1:15.25", " 1m 15.3s"},
        {75.5f, "1:15.50", " 1m 15.5s"},
        {120.0f, "2:", " 2m"},
        {3723.0f, "62:3.00", " 1h 2m 3s"}, // hours fold into the running time's minutes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayView::FormatPlayTime(c.seconds), c.playTime) << c.seconds;
        EXPECT_EQ(PlayView::FormatRecord(c.seconds), c.record) << c.seconds;
    }
    // The result is written in the language's own words; no time is a zero time in every one.
    EXPECT_EQ(PlayView::FormatRecord(75.5f, Tolvan::TimeFormat::KoreanFullTextMilli()), "1분15.5초");
    EXPECT_EQ(PlayView::FormatRecord(75.5f, Tolvan::TimeFormat::ChineseFullTextMilli()), " 1分钟 15.5秒");
    EXPECT_EQ(PlayView::FormatRecord(0.0f, Tolvan::TimeFormat::KoreanFullTextMilli()), "0.00");
    // The running time writes the culture's decimal mark.
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    EXPECT_EQ(PlayView::FormatPlayTime(75.25f), "1:15,25");
    Platform::Culture::SetCurrent(culture);
}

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

// A run ends on a hit; the result shows the time and ignores a start key for a moment, then a
// start key plays again, and a key held through the start steers the new run at once.
TEST_F(PlayViewTest, ResultShowsTheTimeAndStartingAgainWorks) {
    EXPECT_TRUE(ShowsText("Space, Enter or click to start"));
    Frame([] { InputFeed::MouseButtonDown(0, {10.0f, 10.0f}); });
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    Frame([] { InputFeed::MouseButtonUp(0, {10.0f, 10.0f}); });
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_TRUE(ShowsText(PlayView::FormatPlayTime(static_cast<float>(PlayManager::playTime()))));

    Frame([] { InputFeed::KeyDown(KeyCode::D); });
    PlayManager::ReqResultPlay(); // what the hero's first contact asks for
    const float final = static_cast<float>(PlayManager::playTime());
    ASSERT_GT(final, 0.9f);
    Frame([] { Tap(KeyCode::Return); });
    EXPECT_EQ(Status(), PLAY_STATUS::RESULT) << "too soon after the hit";
    EXPECT_TRUE(ShowsText("Time" + PlayView::FormatRecord(final)));
    EXPECT_TRUE(ShowsText("Hit!"));
    EXPECT_TRUE(HeroMoving(Direction::RIGHT)) << "held until the next reset";

    for (int i = 0; i < 40; ++i)
        Frame();
    Frame([] { Tap(KeyCode::Return); });
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_TRUE(HeroMoving(Direction::RIGHT)) << "D is still down: the new run hears it again";
    EXPECT_LT(static_cast<float>(PlayManager::playTime()), 0.1f);
}

// The screens follow the chosen language, drawn in that language's face.
TEST_F(PlayViewTest, TextsFollowTheLanguageInItsFace) {
    using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;
    const auto drawn = [] {
        Engine::UI::DrawList list;
        Engine::UI::ImmediateLabel::AppendTo(list);
        const auto texts = list.texts(); // a view into the list: copy it out
        return std::vector<Engine::UI::DrawText>(texts.begin(), texts.end());
    };
    ASSERT_FALSE(drawn().empty());
    EXPECT_EQ(drawn().front().language, "");

    Tolvan::StringLocalizer::currentLanguage(LANGUAGE::CHINESE_SIMPLIFIED);
    Frame();
    EXPECT_TRUE(ShowsText("按空格键、回车键或点击开始"));
    for (const auto& text : drawn())
        EXPECT_EQ(text.language, "zh-cn") << text.text;

    PlayManager::ReqStartPlay();
    for (int i = 0; i < 30; ++i)
        Frame();
    PlayManager::ReqResultPlay();
    const float final = static_cast<float>(PlayManager::playTime());
    Frame();
    EXPECT_TRUE(ShowsText(Tolvan::FormatIndexed(Zibber::GameTexts::Text("TXT_RESULT_TIME"),
                                                PlayView::FormatRecord(final, Tolvan::TimeFormat::ChineseFullTextMilli()))))
        << "the result's time in Chinese words";
    Tolvan::StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    Frame();
    EXPECT_TRUE(ShowsText(Tolvan::FormatIndexed(Zibber::GameTexts::Text("TXT_RESULT_TIME"),
                                                PlayView::FormatRecord(final, Tolvan::TimeFormat::KoreanFullTextMilli()))))
        << "a language change rewrites the shown result";
    PlayManager::ReqExitPlay();

    Tolvan::StringLocalizer::currentLanguage(LANGUAGE::CHINESE_TRADITIONAL);
    Frame();
    EXPECT_TRUE(ShowsText("按空白鍵、Enter 鍵或點擊開始"));
    EXPECT_EQ(drawn().front().language, "zh-tw") << "the shared characters take the Traditional shapes";
}

// Escape leaves the result for the lobby, and quits from the lobby; during a run it does nothing.
TEST_F(PlayViewTest, EscapeLeavesTheResultThenQuits) {
    Frame([] { Tap(KeyCode::Space); });
    Frame([] { Tap(KeyCode::Escape); });
    EXPECT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    PlayManager::ReqResultPlay();
    Frame([] { Tap(KeyCode::Escape); });
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    EXPECT_TRUE(ShowsText("ZIBBER"));
    Frame([] { Tap(KeyCode::Escape); });
    EXPECT_TRUE(Engine::Application::isQuitRequested());
}

// The window's scene on the headless backend: the play camera follows the screen's shape and
// always keeps the hero's whole range, and the hero's sprite, in view.
// The scene keeps its language (and controller) in the fixture's scratch store.
using WindowSceneTest = ControllerTestSupport::ControllerFixture;

TEST_F(WindowSceneTest, CameraFitsTheHerosRange) {
    Engine::Screen::Reset();
    Engine::HeadlessBackend::Install(Engine::HeadlessDesc{1.0 / 60.0, 720, 1280});
    Zibber::WindowSceneDesc desc;
    desc.controllerPanels = false;
    Zibber::GameScene::ApplyLayerSettings();
    const Zibber::GameSceneObjects built = Zibber::GameScene::Build(Zibber::WindowScene::Desc(desc));
    Engine::Runtime::Step();
    Engine::Camera* camera = built.camera.Get();
    Player* hero = built.hero.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(camera->GetComponent<Zibber::PlayCamera>(), nullptr);

    struct Case {
        int width;
        int height;
        float viewSize;
    };
    const Case cases[] = {{1280, 720, Zibber::WindowScene::LANDSCAPE_VIEW},
                          {720, 1280, Zibber::WindowScene::PORTRAIT_VIEW},
                          {800, 450, Zibber::WindowScene::LANDSCAPE_VIEW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Screen::SetResolution(c.width, c.height);
        Engine::Runtime::SendRectTransformDimensionsChange();
        Engine::Runtime::Step();
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.viewSize);
        const Engine::Rect view = camera->worldBounds();
        const float reach = hero->adjustMoveRange() + 0.18f; // the range plus the sprite's half size
        EXPECT_LE(reach, view.height * 0.5f);
        EXPECT_LE(reach, view.width * 0.5f);
    }
    Engine::Screen::Reset();
}

// A click on an on-screen control belongs to the control; a click on the field starts a run.
TEST_F(WindowSceneTest, ClicksOnControlsDoNotStartARun) {
    Engine::Screen::Reset();
    InputFeed::Reset();
    auto* backend = Engine::HeadlessBackend::Install(Engine::HeadlessDesc{1.0 / 60.0, 720, 1280});
    Zibber::GameScene::ApplyLayerSettings();
    Zibber::GameScene::Build(Zibber::WindowScene::Desc());
    Engine::Runtime::Step();
    PlayManager::ReqExitPlay();
    Engine::Runtime::Step();
    auto* arrow = Engine::FindObjectOfType<Zibber::UIControllerArrowButton>();
    ASSERT_NE(arrow, nullptr);
    const auto corners = arrow->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
    const Engine::Vector2 onButton{(corners[0].x + corners[2].x) * 0.5f,
                                   (corners[0].y + corners[2].y) * 0.5f};
    const auto click = [&](Engine::Vector2 at) {
        backend->Inject([at] {
            InputFeed::MouseMove(at);
            InputFeed::MouseButtonDown(0, at);
        });
        Engine::Runtime::Step();
        backend->Inject([at] { InputFeed::MouseButtonUp(0, at); });
        Engine::Runtime::Step();
    };
    click(onButton);
    EXPECT_EQ(PlayManager::playStatus().value(), PLAY_STATUS::FINISHED) << "the arrow button took the click";
    click({360.0f, 900.0f}); // the upper field, clear of every control
    // The run started; with no spawn table loaded here it may already have ended with a result.
    EXPECT_NE(PlayManager::playStatus().value(), PLAY_STATUS::FINISHED);
    InputFeed::Reset();
    Engine::Screen::Reset();
}

// While the ad SDK's consent question covers the screen, the view queues no texts over it and a
// start key starts nothing; once answered, the lobby is back.
TEST_F(PlayViewTest, AnAdCoveringTheScreenKeepsTheTextsAndStartKeysBack) {
    Platform::Ads::LocalAdSdkDesc desc;
    desc.testMode = true;
    auto sdk = std::make_shared<Platform::Ads::LocalAdSdk>(desc);
    Tolvan::AdOverlay::Create(sdk);
    sdk->InitializeWithConsentDialog("0123456789abcdef0123456789abcdef", 0);
    Frame();
    Frame([] { Tap(KeyCode::Space); });
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);
    EXPECT_EQ(Engine::UI::ImmediateLabel::count(), 0);

    sdk->AnswerConsent(true);
    sdk->WaitIdle();
    Frame(); // the overlay, made after the view, notes the answer after the view's step
    Frame();
    EXPECT_GT(Engine::UI::ImmediateLabel::count(), 0);
    Frame([] { Tap(KeyCode::Space); });
    EXPECT_EQ(Status(), PLAY_STATUS::PLAYING);
}

} // namespace
