// The frame-rate manager: what it applies at start, the stored choice, the slow-device report and
// the frames-per-second label.

#include "framework/diagnostics/device/FrameRateManager.h"

#include "DeviceFixture.h"

#include "framework/persistence/SecurePrefs.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ImmediateLabel.h"

#include <gtest/gtest.h>

namespace {

using Tolvan::FrameRateManager;

class FrameRateManagerTest : public DeviceTest::DeviceFixture {
protected:
    // A manager on a new object, configured before its creation step.
    static FrameRateManager* Make(int vSyncCount = 0, int targetFrameRate = 60) {
        Engine::SceneObject* object = Engine::SceneObject::Create("FrameRate");
        object->SetActive(false);
        FrameRateManager* manager = object->AddComponent<FrameRateManager>();
        manager->m_iVSyncCount = vSyncCount;
        manager->m_iTargetFrameRate = targetFrameRate;
        object->SetActive(true);
        return manager;
    }
    static int Stored() { return Tolvan::SecurePrefs::GetInt(FrameRateManager::PREFS_FRAME_RATE, -7); }
};

TEST_F(FrameRateManagerTest, AFirstStartAppliesAndStoresTheSceneTarget) {
    ASSERT_EQ(Engine::Time::vSyncCount(), 1); // the engine's default
    Make();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Engine::Time::vSyncCount(), 0);
    EXPECT_EQ(Stored(), 60);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "FrameRateManager.ApplyVSyncCount(0) : previous vSyncCount = 1",
                           "FrameRateManager.ApplyFrameRate(60) : previous targetFrameRate = -1"}));
}

TEST_F(FrameRateManagerTest, ASceneVerticalSyncCountIsAppliedAndLeavesTheStoredRateAlone) {
    Tolvan::SecurePrefs::SetInt(FrameRateManager::PREFS_FRAME_RATE, 45);
    Engine::Time::vSyncCount(0);
    Make(1);
    EXPECT_EQ(Engine::Time::vSyncCount(), 1);
    EXPECT_EQ(Engine::Application::targetFrameRate(), -1);
    EXPECT_EQ(Stored(), 45);
}

TEST_F(FrameRateManagerTest, AStoredChoiceIsAppliedAtTheNextStart) {
    Tolvan::SecurePrefs::SetInt(FrameRateManager::PREFS_FRAME_RATE, 30);
    Make();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(Engine::Time::vSyncCount(), 0);
    EXPECT_EQ(Stored(), 30);
}

TEST_F(FrameRateManagerTest, WritingTheChoiceAppliesItOnceAndManualRatesAreNotStored) {
    Make();
    Lines().clear();
    FrameRateManager::currentFrameRate().Value(30);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(Lines().size(), 1u);
    FrameRateManager::currentFrameRate().Value(30);
    EXPECT_EQ(Lines().size(), 1u);

    FrameRateManager::SetManualFrameRate(120);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 120);
    EXPECT_EQ(Stored(), 30);
    FrameRateManager::RestoreFrameRate();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30);

    // The options screen's plain view of the same choice.
    EXPECT_EQ(FrameRateManager::FrameRateChoices(), (std::vector<int>{30, 60, 120}));
    FrameRateManager::SetFrameRateChoice(60);
    EXPECT_EQ(FrameRateManager::GetFrameRateChoice(), 60);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Stored(), 60);
}

TEST_F(FrameRateManagerTest, TwoSlowFramesWithinTwoSecondsReportOnceUntilReset) {
    Make(); // slow below 20 fps: a smoothed frame time above 0.05 s
    int reports = 0;
    FrameRateManager::onLowFrameDetected().Add(Tolvan::EventEx::On<>([&reports] { ++reports; }));
    // A single long frame lifts the smoothed time over the line for exactly one frame.
    const auto slowFrame = [this] {
        Frames(1, 0.38);
        Frames(1, 1.0 / 64.0);
    };
    Frames(64, 1.0 / 64.0); // one second of fast frames
    slowFrame();            // the first slow frame, one second after start: no report
    EXPECT_EQ(reports, 0);
    Frames(192, 1.0 / 64.0); // three seconds on
    slowFrame();             // more than 2 s after the last: still none
    EXPECT_EQ(reports, 0);
    Frames(64, 1.0 / 64.0);
    slowFrame(); // within 2 s of the last
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(FrameRateManager::lowFrameDetected());
    Frames(8, 1.0); // a run of slow frames
    EXPECT_EQ(reports, 1);

    FrameRateManager::ResetLowFrameDetection();
    Frames(2, 1.0);
    EXPECT_EQ(reports, 2);
}

TEST_F(FrameRateManagerTest, TheLabelShowsTheSmoothedRateOnlyWhenAsked) {
    FrameRateManager* manager = Make();
    Frames(200, 1.0 / 32.0);
    EXPECT_EQ(Engine::UI::ImmediateLabel::count(), 0);
    manager->m_isShowFrameRate = true;
    Frames(1, 1.0 / 32.0);
    Engine::UI::DrawList list;
    Engine::UI::ImmediateLabel::AppendTo(list);
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_EQ(list.texts()[0].text, "32 fps");
    EXPECT_EQ(list.texts()[0].pixelSize, 100);
    EXPECT_EQ(list.texts()[0].color, Engine::Color::red());
    // Upper left of the whole screen.
    EXPECT_FLOAT_EQ(list.texts()[0].box.x, 0.0f);
    EXPECT_FLOAT_EQ(list.texts()[0].box.yMax(), static_cast<float>(Engine::Screen::height()));

    Tolvan::FrameRateDisplayOption option;
    EXPECT_EQ(option.Text(59.84f), "59.8 fps");
    EXPECT_EQ(option.Text(60.0f), "60 fps");
}

} // namespace
