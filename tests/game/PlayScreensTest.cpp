// The play screens of the window's scene on the headless backend: what each screen does at
// start, at a run's start, at its result and at the exit; the back-key chain; the times'
// texts; the play camera framing the hero's range where the controls leave room; the safe area.
#include "game/controllers/ControllerPanels.h"
#include "game/controllers/UIController.h"
#include "game/controllers/UIControllerArrowButton.h"
#include "game/hero/Player.h"
#include "game/run/PlayManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/WindowScene.h"
#include "game/screens/BestTime.h"
#include "game/screens/PlayFieldFraming.h"
#include "game/screens/PlayScreens.h"
#include "game/screens/RecordText.h"
#include "game/screens/RunFeedback.h"
#include "game/screens/SafeAreaRect.h"
#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/texts/GameTexts.h"

#include "ControllerFixture.h"
#include "framework/ui/UIOptionBase.h"
#include "framework/ui/StringLocalizer.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UIPopupOk.h"
#include "framework/ui/UIPopupYesNo.h"
#include "platform/culture/Culture.h"
#include "platform/fonts/FontLookup.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/UiRenderer.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Engine::InputFeed;
using Engine::KeyCode;
using Engine::Vector2;
using Zibber::PLAY_STATUS;
using Zibber::PlayManager;
using Zibber::RecordText;

TEST(RecordText, TimesReadWithTheRunningTimesPrecision) {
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
        {4.03f, "4.03", " 4.03s"}, // not " 4s": the timer showed hundredths
        {5.5f, "5.50", " 5.5s"},
        {12.0f, "12.00", " 12s"},
        {75.25f, "1:15.25", " 1m 15.25s"},
        {75.5f, "1:15.50", " 1m 15.5s"},
        {3723.0f, "62:3.00", " 1h 2m 3s"}, // hours fold into the running time's minutes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordText::PlayTime(c.seconds), c.playTime) << c.seconds;
        EXPECT_EQ(RecordText::Record(c.seconds), c.record) << c.seconds;
    }
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    EXPECT_EQ(RecordText::PlayTime(75.25f), "1:15,25") << "the culture's decimal mark";
    Platform::Culture::SetCurrent(culture);
}

// Pixels of the screen's rectangle of a UI component.
Engine::Rect ScreenRect(const Engine::Component* component) {
    const auto corners = component->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    constexpr float e = 0.5f;
    return inner.xMin() >= outer.xMin() - e && inner.yMin() >= outer.yMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class PlayScreensTest : public ControllerTestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        Engine::Application::CancelQuit();
        m_savedRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        m_culture = Platform::Culture::CurrentName();
        Platform::Culture::SetCurrent("en-US");
        m_backend = Engine::HeadlessBackend::Install(Engine::HeadlessDesc{1.0 / 60.0, 720, 1280});
        Zibber::GameScene::ApplyLayerSettings();
        Zibber::BulletData::LoadTable(); // the shipped level: a run does not end at once
        Zibber::BulletSpawnData::LoadTable();
        Zibber::WindowSceneDesc desc;
        desc.sound = false;
        Zibber::GameSceneDesc scene = Zibber::WindowScene::Desc(desc);
        scene.heroInvincible = true; // runs end when a test says so
        m_built = Zibber::GameScene::Build(scene);
        Engine::Runtime::Step();
    }
    void TearDown() override {
        Engine::Application::CancelQuit();
        ControllerFixture::TearDown();
        Engine::Resources::SetRoot(m_savedRoot);
        Platform::Culture::SetCurrent(m_culture);
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }
    static Vector2 Centre(const Engine::Component* component) {
        const auto corners = component->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // A click of the mouse on a component's rectangle, over two frames.
    void Click(const Engine::Component* component) {
        ASSERT_NE(component, nullptr);
        const Vector2 at = Centre(component);
        m_backend->Inject([at] {
            InputFeed::MouseMove(at);
            InputFeed::MouseButtonDown(0, at);
        });
        Frames();
        m_backend->Inject([at] { InputFeed::MouseButtonUp(0, at); });
        Frames();
    }
    void BackKey() {
        m_backend->Inject([] {
            InputFeed::KeyDown(KeyCode::Escape);
            InputFeed::KeyUp(KeyCode::Escape);
        });
        Frames();
    }
    static PLAY_STATUS Status() { return PlayManager::playStatus().value(); }
    static Zibber::UILobby* Lobby() { return Zibber::UILobby::instance(); }
    static Zibber::UIResult* Result() { return Zibber::UIResult::instance(); }
    static std::string PlayTimeText() {
        const auto* time = Engine::FindObjectOfType<Zibber::UIPlayTime>();
        return time != nullptr ? time->m_txtPlayTime.Get()->text() : "<none>";
    }
    static std::string BestText() { return Lobby()->m_txtBestRecord.Get()->text(); }
    // The shown layout's button of the result.
    template <std::size_t N>
    static Engine::UI::Button* Shown(const std::array<Engine::Ref<Engine::UI::Button>, N>& buttons) {
        for (const auto& ref : buttons)
            if (Engine::UI::Button* button = ref.Get(); button != nullptr && button->sceneObject()->activeInHierarchy())
                return button;
        return nullptr;
    }
    static const Zibber::PlayScreens::Built& Screens() { return Zibber::PlayScreens::objects(); }
    // The screen pixels the hero can reach: its range plus the sprite's half size.
    Engine::Rect HeroRange() const {
        const Engine::Camera* camera = m_built.camera.Get();
        const Zibber::Player* hero = m_built.hero.Get();
        const float reach = hero->adjustMoveRange() + 0.18f;
        const Engine::Vector3 centre = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        const Engine::Vector3 edge = camera->WorldToScreenPoint({reach, 0.0f, 0.0f});
        const float radius = edge.x - centre.x;
        return {centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f};
    }

    Engine::HeadlessBackend* m_backend = nullptr;
    Zibber::GameSceneObjects m_built;
    std::filesystem::path m_savedRoot;
    std::string m_culture;
};

// Every row of how the screens follow the run: start, a run's start, its result and the exit,
// and a second run from the result's "play again" that sets no new best.
TEST_F(PlayScreensTest, ScreensFollowTheRunRowByRow) {
    // Application start.
    ASSERT_NE(Lobby(), nullptr);
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(Lobby()->isOpend());
    EXPECT_EQ(BestText(), "0.00") << "no best yet";
    EXPECT_FALSE(Result()->isOpend());
    EXPECT_EQ(PlayTimeText(), "");

    // The lobby's start button starts a run.
    Click(Screens().startButton.Get());
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_FALSE(Lobby()->isOpend());
    EXPECT_FALSE(Result()->isOpend());
    Frames(60);
    EXPECT_EQ(PlayTimeText(), RecordText::PlayTime(static_cast<float>(PlayManager::playTime())));
    EXPECT_NE(PlayTimeText(), "");

    // The result: both layouts' labels, the best already including the run, the clock frozen.
    PlayManager::ReqResultPlay();
    const float first = static_cast<float>(PlayManager::playTime());
    Frames(10);
    EXPECT_FALSE(Lobby()->isOpend());
    ASSERT_TRUE(Result()->isOpend());
    ASSERT_EQ(Result()->m_txtRecord.size(), 2u);
    for (const auto& label : Result()->m_txtRecord)
        EXPECT_EQ(label.Get()->text(), RecordText::Record(first));
    for (const auto& label : Result()->m_txtBestRecord)
        EXPECT_EQ(label.Get()->text(), RecordText::Record(first)) << "a first run is the best";
    EXPECT_EQ(Result()->m_txtTitle.front().Get()->text(), "Hit!");
    EXPECT_EQ(PlayTimeText(), RecordText::PlayTime(first)) << "frozen at the final time";

    // "Play again" from the result; a shorter run keeps the best.
    Click(Shown(Screens().playAgainButtons));
    ASSERT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_FALSE(Result()->isOpend());
    Frames(20);
    PlayManager::ReqResultPlay();
    const float second = static_cast<float>(PlayManager::playTime());
    ASSERT_LT(second, first);
    Frames();
    EXPECT_EQ(Result()->m_txtRecord.front().Get()->text(), RecordText::Record(second));
    EXPECT_EQ(Result()->m_txtBestRecord.front().Get()->text(), RecordText::Record(first));

    // The exit: the lobby with the best, the running time empty.
    PlayManager::ReqExitPlay();
    Frames(10);
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);
    EXPECT_TRUE(Lobby()->isOpend());
    EXPECT_FALSE(Result()->isOpend());
    EXPECT_EQ(BestText(), RecordText::Record(first));
    EXPECT_EQ(PlayTimeText(), "");
}

// The back key goes through the chain, nothing reads it beside: the topmost box first, then the
// result screen (back to the lobby), then the lobby's quit question; during a run it reaches
// onInputEscape only.
TEST_F(PlayScreensTest, TheBackKeyAnswersTopmostFirst) {
    int unhandled = 0;
    const Tolvan::EventEx::On<> count([&unhandled] { ++unhandled; });
    Tolvan::UIEventManager::onInputEscape().Add(count);

    BackKey();
    ASSERT_TRUE(Tolvan::UIPopupYesNo::instance()->isOpend()) << "the lobby asks before quitting";
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    BackKey();
    EXPECT_FALSE(Tolvan::UIPopupYesNo::instance()->isOpend()) << "the box, topmost, answers first";
    EXPECT_TRUE(Lobby()->isOpend());
    EXPECT_FALSE(Engine::Application::isQuitRequested());

    PlayManager::ReqStartPlay();
    Frames();
    BackKey();
    EXPECT_EQ(Status(), PLAY_STATUS::PLAYING);
    EXPECT_EQ(unhandled, 1) << "no screen holds the back key during a run";

    PlayManager::ReqResultPlay();
    Frames();
    Tolvan::UIPopupOk* ok = Tolvan::UIPopupOk::instance();
    ASSERT_NE(ok, nullptr) << "the window's boxes";
    Tolvan::UIPopupOk::RequestOpen(std::string("t"), std::string("m"), {});
    Frames();
    ASSERT_TRUE(ok->isOpend());
    BackKey();
    EXPECT_FALSE(ok->isOpend());
    EXPECT_EQ(Status(), PLAY_STATUS::RESULT) << "the box over the result answered";
    BackKey();
    EXPECT_EQ(Status(), PLAY_STATUS::FINISHED);
    EXPECT_TRUE(Lobby()->isOpend());
    EXPECT_FALSE(Result()->isOpend());

    BackKey();
    ASSERT_TRUE(Tolvan::UIPopupYesNo::instance()->isOpend());
    Tolvan::UIPopupYesNo::instance()->OnClickYes();
    Frames();
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    EXPECT_EQ(unhandled, 1);
    Tolvan::UIEventManager::onInputEscape().Delete(count);
}

// The lobby's options button shows only while something opens the options, and its click goes
// there.
TEST_F(PlayScreensTest, TheOptionsButtonShowsOnlyWhenBound) {
    Engine::UI::Button* options = Screens().optionsButton.Get();
    ASSERT_NE(options, nullptr);
    // The window binds its options popup: the button opens it.
    Frames();
    ASSERT_TRUE(options->sceneObject()->activeInHierarchy());
    ASSERT_NE(Tolvan::UIOptionBase::instance(), nullptr);
    EXPECT_FALSE(Tolvan::UIOptionBase::instance()->isOpend());
    Click(options);
    Frames();
    EXPECT_TRUE(Tolvan::UIOptionBase::instance()->isOpend());
    Tolvan::UIOptionBase::instance()->Close();
    Frames(60);

    // Nothing bound: no button.
    Zibber::PlayScreens::onOpenOptions().DeleteAll();
    Frames();
    EXPECT_FALSE(options->sceneObject()->activeSelf());
    int opened = 0;
    const Tolvan::EventEx::On<> open([&opened] { ++opened; });
    Zibber::PlayScreens::onOpenOptions().Add(open);
    Frames();
    ASSERT_TRUE(options->sceneObject()->activeInHierarchy());
    Click(options);
    EXPECT_EQ(opened, 1);
    Zibber::PlayScreens::onOpenOptions().Delete(open);
    Frames();
    EXPECT_FALSE(options->sceneObject()->activeSelf());
}

TEST_F(PlayScreensTest, TheScreenEventSourceSitsOnTheScreensCanvasWithItsCamera) {
    ASSERT_NE(Screens().uiEvents.Get(), nullptr);
    EXPECT_EQ(Screens().uiEvents.Get()->sceneObject(), Screens().canvas.Get()->sceneObject());
    ASSERT_NE(Tolvan::UIEventManager::uiCamera(), nullptr);
    EXPECT_EQ(Tolvan::UIEventManager::uiCamera(), Screens().canvas.Get()->worldCamera());
    EXPECT_EQ(Tolvan::UIEventManager::uiCamera(), m_built.camera.Get());
}

// The shown times follow a language change in that language's words, drawn with a face that
// has their letters.
TEST_F(PlayScreensTest, TextsFollowTheLanguage) {
    using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;
    const Platform::FontLookup lookup;
    const auto drawsWhole = [&lookup](const Engine::UI::Text* label) {
        return lookup.MissingCharacters(label->language(), label->text()).empty();
    };
    PlayManager::ReqStartPlay();
    Frames(30);
    PlayManager::ReqResultPlay();
    const float final = static_cast<float>(PlayManager::playTime());
    Frames();
    Tolvan::StringLocalizer::currentLanguage(LANGUAGE::CHINESE_SIMPLIFIED);
    Frames();
    EXPECT_EQ(Result()->m_txtRecord.front().Get()->text(), RecordText::Record(final));
    EXPECT_NE(Result()->m_txtRecord.front().Get()->text().find("秒"), std::string::npos);
    EXPECT_EQ(Result()->m_txtTitle.front().Get()->text(), "被击中了！");
    EXPECT_TRUE(drawsWhole(Result()->m_txtTitle.front().Get()));
    EXPECT_TRUE(drawsWhole(Result()->m_txtRecord.front().Get()));
    PlayManager::ReqExitPlay();
    Frames();
    EXPECT_EQ(Screens().startButton.Get()->GetComponentInChildren<Engine::UI::Text>()->text(), "开始");
    EXPECT_EQ(BestText(), RecordText::Record(final));
    EXPECT_TRUE(drawsWhole(Lobby()->m_txtBestRecord.Get()));
}

// Measured with the faces the window draws with, the lobby's name and the result's times show
// whole in every language: the CJK faces' lines are taller than the Latin one's, and a line taller
// than its box must not be dropped, nor a letter be missing from the label's face.
TEST_F(PlayScreensTest, OneLineTextsShowInEveryLanguagesFace) {
    using LANGUAGE = Tolvan::StringLocalizer::LANGUAGE;
    const std::array<LANGUAGE, 5> languages{LANGUAGE::KOREAN, LANGUAGE::ENGLISH, LANGUAGE::CHINESE_SIMPLIFIED,
                                            LANGUAGE::CHINESE_TRADITIONAL, LANGUAGE::JAPANESE};
    ASSERT_EQ(TTF_Init(), 0);
    {
        const Platform::FontLookup lookup;
        Engine::Sdl::FontSet fonts(lookup);
        const Engine::Sdl::SdlTextMeasurer measurer(fonts);
        const auto expectWhole = [&lookup](const char* name, const Engine::UI::Text* label) {
            ASSERT_NE(label, nullptr) << name;
            SCOPED_TRACE(std::string(name) + " in face \"" + label->language() + "\"");
            ASSERT_FALSE(label->text().empty());
            EXPECT_EQ(label->ComputeLayout().lines, std::vector<std::string>{label->text()});
            EXPECT_TRUE(lookup.MissingCharacters(label->language(), label->text()).empty());
        };
        Engine::Transform* title = Lobby()->sceneObject()->transform()->Find("Root/SafeArea/Column/Title");
        ASSERT_NE(title, nullptr);
        for (LANGUAGE language : languages) {
            Tolvan::StringLocalizer::currentLanguage(language);
            Frames();
            SCOPED_TRACE(Tolvan::StringLocalizer::GetLanguageTag(language));
            expectWhole("the lobby's title", title->GetComponent<Engine::UI::Text>());
            EXPECT_EQ(title->GetComponent<Engine::UI::Text>()->text(), "ZIBBER");
        }
        PlayManager::ReqStartPlay();
        Frames(30);
        PlayManager::ReqResultPlay();
        Frames();
        for (LANGUAGE language : languages) {
            Tolvan::StringLocalizer::currentLanguage(language);
            Frames();
            SCOPED_TRACE(Tolvan::StringLocalizer::GetLanguageTag(language));
            expectWhole("the result's time", Result()->m_txtRecord.front().Get());
            expectWhole("the result's best", Result()->m_txtBestRecord.front().Get());
        }
        PlayManager::ReqExitPlay();
        Frames();
        expectWhole("the lobby's best", Lobby()->m_txtBestRecord.Get());
    }
    TTF_Quit();
}

// Turning the screen shows only the result layout of the new orientation.
TEST_F(PlayScreensTest, TheResultShowsTheLayoutOfTheOrientation) {
    PlayManager::ReqStartPlay();
    Frames(5);
    PlayManager::ReqResultPlay();
    Frames();
    const auto shownLayout = [this] { return Shown(Screens().playAgainButtons); };
    EXPECT_EQ(shownLayout(), Screens().playAgainButtons[0].Get());
    Engine::Screen::SetResolution(1280, 720);
    Engine::Runtime::SendRectTransformDimensionsChange();
    Frames();
    EXPECT_EQ(shownLayout(), Screens().playAgainButtons[1].Get());
    EXPECT_FALSE(Screens().playAgainButtons[0].Get()->sceneObject()->activeInHierarchy());
}

// The start ring and the hit flash come and go; flashes keep a third of a second apart (under
// three a second) however fast runs end; the shake moves the camera and puts it back exactly,
// and stays off while "reduce motion" is on.
TEST_F(PlayScreensTest, StartAndHitFeedbackKeepsItsLimits) {
    auto* feedback = Engine::FindObjectOfType<Zibber::RunFeedback>();
    ASSERT_NE(feedback, nullptr);
    Engine::Camera* camera = m_built.camera.Get();
    const Engine::Vector3 rest = camera->transform()->position();

    PlayManager::ReqStartPlay();
    Frames();
    EXPECT_TRUE(feedback->isRingShowing());
    Frames(40);
    EXPECT_FALSE(feedback->isRingShowing());

    PlayManager::ReqResultPlay();
    Frames();
    EXPECT_TRUE(feedback->isFlashing());
    EXPECT_TRUE(feedback->isShaking());
    EXPECT_NE(camera->transform()->position(), rest);
    // Two more results within a fifth of a second: no new flash.
    for (int i = 0; i < 2; ++i) {
        PlayManager::ReqStartPlay();
        Frames(6);
        PlayManager::ReqResultPlay();
    }
    EXPECT_EQ(feedback->flashCount(), 1);
    Frames(40);
    EXPECT_FALSE(feedback->isFlashing());
    EXPECT_FALSE(feedback->isShaking());
    EXPECT_EQ(camera->transform()->position(), rest) << "the shake leaves the camera where it was";

    Zibber::RunFeedback::reduceMotion().Value(true);
    PlayManager::ReqStartPlay();
    Frames(2);
    PlayManager::ReqResultPlay();
    for (int i = 0; i < 20; ++i) {
        Frames();
        EXPECT_EQ(camera->transform()->position(), rest);
    }
    EXPECT_EQ(feedback->flashCount(), 2) << "the flash is not motion";
    EXPECT_TRUE(Tolvan::PrefsBool(Zibber::RunFeedback::PREFS_REDUCE_MOTION, false).Value()) << "kept in the store";
}

// In every shape and with cut-outs on each side, the hero's whole range is on the screen, clear
// of the arrow buttons and below the running time, and every control keeps inside the safe area.
TEST_F(PlayScreensTest, TheFieldAndTheControlsKeepClearOfEachOtherAndOfTheInsets) {
    struct Case {
        int width;
        int height;
        Engine::Rect safe; // empty: the whole screen
    };
    const Case cases[] = {
        {720, 1280, {}},                           // 9:16
        {768, 1024, {}},                           // 3:4
        {800, 800, {}},                            // 1:1
        {1280, 720, {}},                           // 16:9
        {1024, 768, {}},                           // 4:3 landscape
        {2520, 1080, {}},                          // 21:9
        {720, 1280, {0.0f, 0.0f, 720.0f, 1180.0f}}, // a notch at the top
        {720, 1280, {0.0f, 60.0f, 720.0f, 1220.0f}}, // a home bar at the bottom
        {1280, 720, {90.0f, 0.0f, 1190.0f, 720.0f}}, // a notch on the left
        {1280, 720, {0.0f, 0.0f, 1190.0f, 720.0f}},  // a notch on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " safe " + std::to_string(c.safe.width));
        Engine::Screen::SetResolution(c.width, c.height);
        if (c.safe.width > 0.0f)
            Engine::Screen::SetSafeArea(c.safe);
        Engine::Runtime::SendRectTransformDimensionsChange();
        Frames(3);
        const Engine::Rect safe = Engine::Screen::safeArea();
        const Engine::Rect range = HeroRange();
        EXPECT_TRUE(Inside(range, safe)) << range.x << "," << range.y << " " << range.width;
        const auto* time = Engine::FindObjectOfType<Zibber::UIPlayTime>();
        EXPECT_FALSE(Overlap(range, ScreenRect(time->m_txtPlayTime.Get())));
        int arrows = 0;
        auto* panels = Engine::FindObjectOfType<Zibber::ControllerPanels>();
        ASSERT_NE(panels, nullptr);
        for (auto* arrow : panels->sceneObject()->GetComponentsInChildren<Zibber::UIControllerArrowButton>()) {
            if (!arrow->sceneObject()->activeInHierarchy())
                continue;
            ++arrows;
            EXPECT_FALSE(Overlap(range, ScreenRect(arrow))) << "an arrow covers the field";
            EXPECT_TRUE(Inside(ScreenRect(arrow), safe)) << "an arrow under a cut-out";
        }
        EXPECT_EQ(arrows, 4);
        EXPECT_TRUE(Inside(ScreenRect(time->m_txtPlayTime.Get()), safe));
    }
}

// The tilt panel's hint keeps off the hero's range in both orientations.
TEST_F(PlayScreensTest, TheTiltHintKeepsOffTheField) {
    Zibber::UIController::controllerType().Value(Zibber::UIController::TYPE::GYRO);
    for (const Vector2 size : {Vector2{720.0f, 1280.0f}, Vector2{1280.0f, 720.0f}, Vector2{2520.0f, 1080.0f}}) {
        SCOPED_TRACE(std::to_string(size.x));
        Engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        Engine::Runtime::SendRectTransformDimensionsChange();
        Frames(3);
        auto* panels = Engine::FindObjectOfType<Zibber::ControllerPanels>();
        ASSERT_NE(panels, nullptr);
        const Engine::UI::RectTransform* hint = nullptr;
        for (auto* rect : panels->sceneObject()->GetComponentsInChildren<Engine::UI::RectTransform>())
            if (rect->sceneObject()->name() == "Hint")
                hint = rect;
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->sceneObject()->activeInHierarchy());
        EXPECT_FALSE(Overlap(HeroRange(), ScreenRect(hint)));
    }
}

// Insets larger than the screen would leave the screens no room: they use the whole screen,
// and standard error says so once.
TEST_F(PlayScreensTest, InsetsLargerThanTheScreenFallBackToTheWholeScreenWithOneLine) {
    testing::internal::CaptureStderr();
    Engine::Screen::SetSafeArea({800.0f, 0.0f, 400.0f, 1280.0f}); // clipped to nothing
    Frames(3);
    Frames(3);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto* time = Engine::FindObjectOfType<Zibber::UIPlayTime>();
    const Engine::Rect shown = ScreenRect(time->m_txtPlayTime.Get());
    EXPECT_TRUE(Inside(shown, {0.0f, 0.0f, 720.0f, 1280.0f}));
    EXPECT_GT(shown.width, 100.0f);
    EXPECT_NE(said.find("safe-area insets leave no room"), std::string::npos) << said;
    EXPECT_EQ(said.find("safe-area"), said.rfind("safe-area")) << "told once: " << said;
}

// A strip reserved along the bottom (the ad banner's) moves the arrows and the field above it as
// soon as it appears; a strip that would take more than half the screen is not honoured.
TEST_F(PlayScreensTest, AReservedBottomStripKeepsTheControlsAndTheFieldAboveIt) {
    float strip = 0.0f;
    Zibber::SafeAreaRect::reservedEdges() = [&strip] { return Zibber::SafeAreaRect::ReservedEdges{strip, 0.0f}; };
    Frames(3);
    strip = 140.0f;
    Frames(3);
    auto* panels = Engine::FindObjectOfType<Zibber::ControllerPanels>();
    ASSERT_NE(panels, nullptr);
    const Engine::Rect above{0.0f, strip, 720.0f, 1280.0f - strip};
    int arrows = 0;
    for (auto* arrow : panels->sceneObject()->GetComponentsInChildren<Zibber::UIControllerArrowButton>()) {
        if (!arrow->sceneObject()->activeInHierarchy())
            continue;
        ++arrows;
        EXPECT_TRUE(Inside(ScreenRect(arrow), above)) << "an arrow under the strip";
    }
    EXPECT_EQ(arrows, 4);
    EXPECT_TRUE(Inside(HeroRange(), above));

    strip = 700.0f; // more than half the screen: the whole safe area again
    EXPECT_EQ(Zibber::SafeAreaRect::UsableArea().y, 0.0f);
    EXPECT_EQ(Zibber::SafeAreaRect::UsableArea().height, 1280.0f);
}

} // namespace
