/*
 * Builds the options, language and pause popups on one canvas and works them by simulated touches,
 * checking what the buttons change in sound, language and pause state. A tap goes from a transform
 * path to the control's screen rectangle and from there into the input feed, where the event
 * system picks it up. A popup therefore has to be open before its controls are tapped. The paths
 * and row numbers follow the names and order the builder gives its objects, so a change there has
 * to be matched here.
 */
#include "LocalizerFixture.h"

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/sound/SoundObjectBase.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/UISettingsPopupBuilder.h"

#include <string>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::StringLocalizer;
using Tolvan::UISettingsPopupBuilder;
using LocalizationTest::LANGUAGE;

// The three settings popups on an overlay canvas with an event system; taps land on their buttons.
class SettingsPopups : public LocalizationTest::LocalizerFixture {
protected:
    void SetUp() override {
        LocalizerFixture::SetUp();
        Engine::Screen::Reset();
        // The size is set before the canvas and its scaler exist, so they are never laid out for
        // another screen.
        Engine::Screen::SetResolution(720, 1280);
        Engine::InputFeed::Reset();
        // The localiser comes before the popups, so its texts are loaded by the time their labels
        // are first rendered.
        MakeLocalizer();
        SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        SceneObject* canvas = Engine::UI::CreateUIObject("Canvas");
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        m_canvas = canvas->AddComponent<Engine::UI::Canvas>();
        m_options = UISettingsPopupBuilder::BuildOptions(m_canvas->transform());
        m_language = UISettingsPopupBuilder::BuildLanguage(m_canvas->transform());
        m_pause = UISettingsPopupBuilder::BuildPause(m_canvas->transform());
        // One frame lets the new components start before a case opens or taps anything.
        Runtime::Step();
    }
    void TearDown() override {
        LocalizerFixture::TearDown();
        Engine::InputFeed::Reset();
        Engine::Screen::Reset();
    }

    // Taps the middle of the object at `path` under the popup's root.
    static void Tap(Tolvan::UIPopupBase& popup, const std::string& path) {
        // A failed ASSERT leaves this helper, not the test that called it: the missing path is
        // reported, nothing is tapped, and the case runs on.
        Engine::Transform* found = popup.root()->transform()->Find(path);
        ASSERT_NE(found, nullptr) << path;
        TapAt(found);
    }
    // Press and release fall on the same point in two separate frames, so the event system sees
    // the touch go down and then come up on one control. The target must not be null and must have
    // a RectTransform, as both are dereferenced here.
    static void TapAt(Engine::Transform* target) {
        const Engine::Rect screen =
            Engine::UI::RectTransformUtility::ScreenRect(*target->GetComponent<Engine::UI::RectTransform>(), nullptr);
        Engine::InputFeed::TouchDown(0, screen.center());
        Runtime::Step();
        Engine::InputFeed::TouchUp(0, screen.center());
        Runtime::Step();
    }
    // The options' row `index` (0 the first), and the named control in it.
    Engine::Transform* RowControl(int index, const char* name) const {
        Engine::Transform* contents = m_options->root()->transform()->Find("Panel/Viewport/Contents");
        return contents->GetChild(index)->Find(name);
    }

    Engine::UI::Canvas* m_canvas = nullptr;
    Tolvan::UIOptionBase* m_options = nullptr;
    Tolvan::UIPopupLanguage* m_language = nullptr;
    Tolvan::UIPopupPause* m_pause = nullptr;
};

TEST_F(SettingsPopups, EachBuiltPopupStartsHiddenAndIsReachedByItsRequests) {
    EXPECT_FALSE(m_options->isOpend());
    EXPECT_FALSE(m_language->isOpend());
    EXPECT_FALSE(m_pause->isOpend());
    // The request is static and names no popup, so a true result means that the built one answered
    // it.
    EXPECT_TRUE(Tolvan::UIOptionBase::RequestOpen());
    EXPECT_TRUE(m_options->isOpend());
}

TEST_F(SettingsPopups, TheSwitchesLanguageAndCloseButtonsOfTheOptionsWork) {
    m_options->Open();
    Runtime::Step();
    // A single tap has to switch the sounds off, so the case counts on them being on at the start.
    TapAt(RowControl(0, "Switch")); // sound effects
    EXPECT_FALSE(Tolvan::SoundObjectBase::IsOn(Tolvan::SoundObjectBase::TYPE::SOUNDS));
    EXPECT_TRUE(m_options->m_togSound.m_objOff.Get()->activeSelf());
    EXPECT_FALSE(m_options->m_togSound.m_objOn.Get()->activeSelf());

    EXPECT_EQ(m_options->m_txtLanguage.Get()->text(), "ENGLISH");
    TapAt(RowControl(5, "Language"));
    ASSERT_TRUE(m_language->isOpend());

    // The options stay open meanwhile, so their language label has to change in place when the
    // choice is made.
    Tap(*m_language, "Panel/LanguageButton"); // the first one: Korean
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::KOREAN);
    EXPECT_FALSE(m_language->isOpend()) << "it closes once the language changed";
    EXPECT_EQ(m_options->m_txtLanguage.Get()->text(), "한국어");
    EXPECT_EQ(m_options->m_txtLanguage.Get()->language(), "ko") << "the name in its own face";

    Tap(*m_options, "Panel/Close");
    EXPECT_FALSE(m_options->isOpend());
}

TEST_F(SettingsPopups, ThePausePopupHoldsThePauseUntilContinueAndOpensTheOptions) {
    m_pause->Open();
    Runtime::Step();
    EXPECT_TRUE(Tolvan::TimeManager::isGamePaused());
    Tap(*m_pause, "Panel/Options");
    EXPECT_TRUE(m_options->isOpend());
    // The options are closed first, so the pause popup is in front again when the touch lands on
    // Continue.
    m_options->Close();
    Tap(*m_pause, "Panel/Continue");
    EXPECT_FALSE(m_pause->isOpend());
    EXPECT_FALSE(Tolvan::TimeManager::isGamePaused());
}

} // namespace
