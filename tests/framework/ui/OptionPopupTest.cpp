/*
 * Checks the options popup against the settings it shows and changes: sound, music, vibration,
 * reduced motion, frame rate and language. Settings are changed either through the popup's click
 * methods or directly, and the on/off objects and the language label are then compared with them.
 * The preferences live in a real file, which lets a test close and reopen them as a new start of
 * the game would. The frame rate setting belongs to the fixture and is lent to the popup as a raw
 * pointer, so it has to be lent again whenever it is rebuilt.
 */
#include "LocalizerFixture.h"
#include "PopupMaker.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/persistence/PrefsValue.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/sound/HapticManager.h"
#include "framework/sound/SoundObjectBase.h"
#include "framework/ui/ReduceMotion.h"
#include "framework/ui/UIOptionBase.h"
#include "framework/ui/UIPopupLanguage.h"

#include <memory>
#include <optional>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Tolvan::HapticManager;
using Tolvan::ObjectToggle;
using Tolvan::ReduceMotion;
using Tolvan::SoundObjectBase;
using Tolvan::StringLocalizer;
using Tolvan::UIOptionBase;
using TYPE = SoundObjectBase::TYPE;
using LocalizationTest::LANGUAGE;

class OptionPopup : public LocalizationTest::LocalizerFixture {
protected:
    void SetUp() override {
        LocalizerFixture::SetUp();
        // A real file, so that a restart reads back what the switches stored.
        Engine::PlayerPrefs::Open(Engine::Application::persistentDataPath() / "prefs.db");
        // Made after the file is open, since it is the stored value that counts. 60 is the default
        // when nothing is stored.
        m_frameRate = std::make_unique<Tolvan::PrefsInt>("PREFS_FRAME_RATE", 60);
        UIOptionBase::frameRateSetting() = m_frameRate.get();
    }
    void TearDown() override {
        // The base teardown runs first, so the lent frame rate setting is still alive while it
        // works.
        LocalizerFixture::TearDown();
        m_frameRate.reset();
    }

    // An on/off pair under the popup's root; answers whether "on" shows.
    ObjectToggle Toggle(UIOptionBase* popup, const char* name) {
        SceneObject* on = SceneObject::Create(std::string(name) + "On", popup->root()->transform());
        SceneObject* off = SceneObject::Create(std::string(name) + "Off", popup->root()->transform());
        return ObjectToggle{on, off};
    }
    // True only if the "on" object is active and the "off" object is not. It reads each object's
    // own flag, so the answer holds even while the popup's root is hidden.
    static bool Shows(const ObjectToggle& toggle) {
        return toggle.m_objOn.Get()->activeSelf() && !toggle.m_objOff.Get()->activeSelf();
    }

    // Builds the localizer first, then the popup with its switches and its language label. Call it
    // again after Restart, since the earlier popup belongs to the old run.
    UIOptionBase* MakeOptions() {
        MakeLocalizer();
        auto* popup = UITest::MakePopup<UIOptionBase>("Options");
        popup->m_togSound = Toggle(popup, "Sound");
        popup->m_togMusic = Toggle(popup, "Music");
        popup->m_togFrame = Toggle(popup, "Frame");
        popup->m_togVibration = Toggle(popup, "Vibration");
        popup->m_togReduceMotion = Toggle(popup, "Motion");
        SceneObject* label = Engine::UI::CreateUIObject("Language", popup->root()->transform());
        popup->m_txtLanguage = label->AddComponent<Engine::UI::Text>();
        // MakePopup runs no frame itself, so the popup's first frame comes here, after the
        // switches and the label are assigned.
        Runtime::Step();
        return popup;
    }

    // A new process over the same data folder.
    void Restart() {
        // A copy of the path, taken while the preferences are still open, because it is needed
        // again after Close.
        const auto file = Engine::PlayerPrefs::path();
        Fresh();
        Engine::PlayerPrefs::Close();
        Tolvan::SecurePrefs::Reset();
        Engine::PlayerPrefs::Open(file);
        // Assigning the new object frees the old one, so the pointer is lent again on the next
        // line. The default is 60 here too, so a 30 read after a restart can only have come from
        // the file.
        m_frameRate = std::make_unique<Tolvan::PrefsInt>("PREFS_FRAME_RATE", 60);
        UIOptionBase::frameRateSetting() = m_frameRate.get();
    }

    // Owns the setting; the popup code reaches it through the pointer handed to
    // frameRateSetting().
    std::unique_ptr<Tolvan::PrefsInt> m_frameRate;
};

TEST_F(OptionPopup, StartsHiddenShowingEverySettingAndFollowsChangesMadeElsewhere) {
    // Switched off before the popup exists, so its first display has to come from the setting and
    // not from a default look.
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    UIOptionBase* popup = MakeOptions();
    EXPECT_FALSE(popup->isOpend());
    EXPECT_TRUE(Shows(popup->m_togSound));
    EXPECT_FALSE(Shows(popup->m_togMusic));
    EXPECT_FALSE(Shows(popup->m_togFrame)) << "60 is the high rate";
    EXPECT_FALSE(Shows(popup->m_togReduceMotion));
    EXPECT_EQ(popup->m_txtLanguage.Get()->text(), "ENGLISH");

    // While hidden, another screen turns music back on and the language changes.
    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    // No frame runs between these changes and the checks below, so the hidden popup has to follow
    // the change events at once.
    HapticManager::isVibrationOn(false);
    StringLocalizer::currentLanguage(LANGUAGE::KOREAN);
    EXPECT_TRUE(Shows(popup->m_togMusic));
    EXPECT_FALSE(Shows(popup->m_togVibration));
    EXPECT_EQ(popup->m_txtLanguage.Get()->text(), "한국어");
}

// Follows the rate through 60 to 30, then 45 to 60, then 0 to 30. The switch shows "on" for 30 and
// 45 but not for 60 or 0.
TEST_F(OptionPopup, TheFrameSwitchSetsTheLowRateFromTheHighOneAndTheHighOneOtherwise) {
    UIOptionBase* popup = MakeOptions();
    popup->OnClickFrameRate();
    EXPECT_EQ(m_frameRate->Value(), 30);
    EXPECT_TRUE(Shows(popup->m_togFrame));
    // A rate that the switch does not set itself: it shows as low, and since it is not the high
    // rate, the next click goes to 60.
    m_frameRate->Value(45);
    EXPECT_TRUE(Shows(popup->m_togFrame));
    popup->OnClickFrameRate();
    EXPECT_EQ(m_frameRate->Value(), 60);
    EXPECT_FALSE(Shows(popup->m_togFrame));

    // No rate chosen yet (0): the game runs at its own rate, which is not the low one.
    m_frameRate->Value(0);
    EXPECT_FALSE(Shows(popup->m_togFrame));
    // With 0 stored, a click acts as it does from the high rate and gives 30.
    popup->OnClickFrameRate();
    EXPECT_EQ(m_frameRate->Value(), 30);
}

TEST_F(OptionPopup, EverySwitchOutlivesARestart) {
    UIOptionBase* popup = MakeOptions();
    // The clicks below move the settings away from their starting values, so a setting that was
    // not stored would show up as its default after the restart.
    popup->OnClickSound();
    popup->OnClickMusic();
    popup->OnClickVibration();
    popup->OnClickReduceMotion();
    popup->OnClickFrameRate();
    popup->OnClickLanguage(static_cast<int>(LANGUAGE::JAPANESE));

    Restart();
    popup = MakeOptions();
    // The setting and its switch are both checked, since a switch could be drawn wrongly from a
    // value that was read correctly.
    EXPECT_FALSE(SoundObjectBase::IsOn(TYPE::SOUNDS));
    EXPECT_FALSE(Shows(popup->m_togSound));
    EXPECT_FALSE(Shows(popup->m_togMusic));
    EXPECT_FALSE(Shows(popup->m_togVibration));
    EXPECT_TRUE(Shows(popup->m_togReduceMotion));
    EXPECT_TRUE(ReduceMotion::isOn());
    EXPECT_TRUE(Shows(popup->m_togFrame));
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::JAPANESE);
    EXPECT_EQ(popup->m_txtLanguage.Get()->text(), "日本語");
}

TEST_F(OptionPopup, ALanguageNumberOutOfRangeChangesNothing) {
    UIOptionBase* popup = MakeOptions();
    // Counts language events, so the test also notices a refused number that announces a change
    // while leaving the language as it was.
    int heard = 0;
    StringLocalizer::onLanguage().Add(Tolvan::EventEx::On<LANGUAGE>([&heard](LANGUAGE) { ++heard; }));
    for (int index : {-1, 5, 1000})
        popup->OnClickLanguage(index);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::ENGLISH);
    // A valid number still works after the refused ones; index 2 is simplified Chinese.
    popup->OnClickLanguage(2);
    EXPECT_EQ(StringLocalizer::currentLanguage(), LANGUAGE::CHINESE_SIMPLIFIED);
}

TEST_F(OptionPopup, TheCloudButtonsAskTheHooksAndTheLanguageButtonOpensTheLanguagePopup) {
    // One save against two loads, so that hooks wired the wrong way round would give the wrong
    // counts.
    int saves = 0;
    int loads = 0;
    UIOptionBase::askSaveCloud() = [&saves] { ++saves; };
    UIOptionBase::askLoadCloud() = [&loads] { ++loads; };
    UIOptionBase* popup = MakeOptions();
    auto* language = UITest::MakePopup<Tolvan::UIPopupLanguage>("Language");
    Runtime::Step();
    popup->OnClickSave();
    popup->OnClickLoad();
    popup->OnClickLoad();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(loads, 2);

    popup->Open();
    // Without an argument this opens the language popup; the overload that takes an index sets the
    // language directly.
    popup->OnClickLanguage();
    EXPECT_TRUE(language->isOpend());
    popup->OnClickRecord();
    EXPECT_FALSE(popup->isOpend());

    // A language change closes the language popup by itself.
    StringLocalizer::currentLanguage(LANGUAGE::CHINESE_TRADITIONAL);
    // Checked without a frame in between: the popup closes during the change itself.
    EXPECT_FALSE(language->isOpend());
}

TEST_F(OptionPopup, OpeningPutsTheContentsBackAtTheTop) {
    UIOptionBase* popup = MakeOptions();
    auto* contents = Engine::UI::CreateUIObject("Contents", popup->root()->transform())
                         ->GetComponent<Engine::UI::RectTransform>();
    popup->m_rtContents = contents;
    // Moved on both axes, since opening resets the scroll position y from 300 to 0 but has to
    // leave x at 12.
    contents->anchoredPosition({12.0f, 300.0f});
    popup->Open();
    EXPECT_EQ(contents->anchoredPosition().x, 12.0f);
    EXPECT_EQ(contents->anchoredPosition().y, 0.0f);
}

} // namespace
