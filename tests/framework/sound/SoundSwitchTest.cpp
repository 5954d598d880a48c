/*
 * Checks that the music, sound and vibration switches count as on while nothing is stored, and
 * that a change is written to PlayerPrefs as 0 or 1 and raised to observers. The switches are
 * reached through static calls, so the tests share state through the preference store and tell a
 * stored 0 from a missing key by reading with a default of -1. A manual setting can cover the
 * stored switches on live channels until it is restored.
 */
#include "SoundFixture.h"

#include "framework/sound/HapticManager.h"

namespace SoundTest {
namespace {

using Tolvan::HapticManager;
using Tolvan::SoundObjectBase;

// Keeps the calls in order, so one comparison checks both their number and their values. Bind
// takes the log's address, so the log has to outlive the subscription.
struct ToggleLog {
    std::vector<bool> calls;
    void OnToggle(bool bOn) { calls.push_back(bOn); }
};

using SoundSwitch = SoundFixture;

TEST_F(SoundSwitch, EverySwitchIsOnWithNothingStoredAndTypesOutsideTheRangeHaveNone) {
    EXPECT_TRUE(SoundObjectBase::IsOn(TYPE::MUSIC));
    EXPECT_TRUE(SoundObjectBase::IsOn(TYPE::SOUNDS));
    EXPECT_TRUE(SoundObjectBase::IsOn(TYPE::NONE));
    EXPECT_TRUE(HapticManager::isVibrationOn());

    // One value below the range and one above it. Each call has to ignore them quietly: no object,
    // no observer call and no stored key.
    for (const auto bad : {static_cast<TYPE>(-1), static_cast<TYPE>(3)}) {
        EXPECT_EQ(SoundObjectBase::Get(bad), nullptr);
        EXPECT_FALSE(SoundObjectBase::IsOn(bad));
        ToggleLog log;
        SoundObjectBase::AddObserver(bad, Tolvan::EventEx::Bind<&ToggleLog::OnToggle>(&log));
        SoundObjectBase::SetOn(bad, false);
        SoundObjectBase::ManualSetting(false);
        EXPECT_EQ(log.calls.size(), 0u);
    }
    EXPECT_EQ(SoundObjectBase::Get(TYPE::SOUNDS)->typeName(), "SOUNDS");
    // Nothing was stored by any of the calls above.
    for (const char* key : {"NONE", "MUSIC", "SOUNDS", "PREFS_KEY_VIBRATION"})
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(key)) << key;
}

TEST_F(SoundSwitch, OnlyARealChangeIsStoredAndRaised) {
    ToggleLog log;
    const Tolvan::EventEx::On<bool> handler = Tolvan::EventEx::Bind<&ToggleLog::OnToggle>(&log);
    SoundObjectBase::AddObserver(TYPE::MUSIC, handler);

    SoundObjectBase::SetOn(TYPE::MUSIC, true); // already on (absent)
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("MUSIC"));
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("MUSIC", -1), 0);
    EXPECT_FALSE(SoundObjectBase::IsOn(TYPE::MUSIC));
    EXPECT_TRUE(SoundObjectBase::IsOn(TYPE::SOUNDS)); // the other switch is untouched

    // Any stored value above 0 counts as on, so setting on again writes nothing.
    Engine::PlayerPrefs::SetInt("MUSIC", 5);
    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("MUSIC"), 5);
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    // Removal uses the same handler value that was added. The change after it is stored but not
    // logged, so the log holds just the two real changes to false made while subscribed.
    SoundObjectBase::DelObserver(TYPE::MUSIC, handler);
    SoundObjectBase::SetOn(TYPE::MUSIC, true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("MUSIC"), 1);
    EXPECT_EQ(log.calls, (std::vector<bool>{false, false}));
}

TEST_F(SoundSwitch, SwitchesPersistAcrossReopeningTheStore) {
    SoundObjectBase::SetOn(TYPE::SOUNDS, false);
    HapticManager::isVibrationOn(false);
    // Closing and reopening the same path makes the checks below depend on what was saved. MUSIC
    // was not written, so it still reads as on.
    Engine::PlayerPrefs::Close();
    Engine::PlayerPrefs::Open(prefsPath());
    EXPECT_FALSE(SoundObjectBase::IsOn(TYPE::SOUNDS));
    EXPECT_TRUE(SoundObjectBase::IsOn(TYPE::MUSIC));
    EXPECT_FALSE(HapticManager::isVibrationOn());
}

TEST_F(SoundSwitch, ManualSettingOverridesEveryChannelWithoutStoringAndRestoreBringsTheSwitchesBack) {
    SoundObjectBase::SetOn(TYPE::MUSIC, false);
    SoundObject* music = MakeChannel(TYPE::MUSIC);
    SoundObject* effect = MakeChannel(TYPE::SOUNDS);
    // The two channels start in different states, so a restore that set both alike would fail at
    // the end.
    ASSERT_FALSE(music->active());
    ASSERT_TRUE(effect->active());

    SoundObjectBase::ManualSetting(false);
    EXPECT_FALSE(music->active());
    EXPECT_FALSE(effect->active());
    SoundObjectBase::ManualSetting(true);
    // Music becomes active although its stored switch is still 0, which shows that the override
    // wins without writing.
    EXPECT_TRUE(music->active());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("MUSIC", -1), 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("SOUNDS"));

    SoundObjectBase::RestoreSetting();
    EXPECT_FALSE(music->active());
    EXPECT_TRUE(effect->active());
}

struct VibrationLog {
    static inline std::vector<bool> s_calls;
    static void OnVibration(bool bOn) { s_calls.push_back(bOn); }
};

TEST_F(SoundSwitch, VibrationSwitchStoresAndRaisesOnlyOnChange) {
    // The list is static and outlives a single test run, so it is emptied before subscribing.
    VibrationLog::s_calls.clear();
    HapticManager::onVibration().Add(&VibrationLog::OnVibration);
    HapticManager::isVibrationOn(true);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(HapticManager::PREFS_KEY_VIBRATION));
    HapticManager::isVibrationOn(false);
    HapticManager::isVibrationOn(false);
    // The key is spelled out here, so changing the constant's text, which would orphan saved
    // choices, fails the test.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PREFS_KEY_VIBRATION", -1), 0);
    HapticManager::isVibrationOn(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PREFS_KEY_VIBRATION", -1), 1);
    EXPECT_EQ(VibrationLog::s_calls, (std::vector<bool>{false, true}));
}

TEST_F(SoundSwitch, HapticFeedbackOnlyLogsAndTheDeviceHasNoVibrator) {
    LogCapture capture;
    HapticManager::Notification(Tolvan::NotificationFeedback::Warning);
    HapticManager::Impact(Tolvan::ImpactFeedback::Heavy);
    HapticManager::Selection();
    HapticManager::Vibrate(200);
    HapticManager::Vibrate({0, 100, 50, 100}, -1);
    HapticManager::Cancel();
    EXPECT_FALSE(HapticManager::IsSupport());
    // The whole list is compared, so the Vibrate and Cancel calls must add no line of their own.
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"HapticManager.Notification(Warning)", "HapticManager.Impact(Heavy)",
                                        "HapticManager.Selection()"}));
}

} // namespace
} // namespace SoundTest
