/*
 * Checks when the pause popup opens, when it closes, and whether the game is left paused. A
 * time-out event opens it, raised either directly or by a TimeManager after a long absence, and
 * the notice that a full-screen ad has closed shuts it without a sound. The popup takes a pause of
 * its own, and the base popup may add a second, so the game runs again only when both are
 * released. Sounds are recorded in order to tell a silent close from a normal one.
 */
#include "PopupMaker.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Application.h"
#include "framework/time/TimeManager.h"
#include "framework/ui/UIPopupPause.h"

#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Tolvan::TimeManager;
using Tolvan::UIPopupPause;

// A pause popup that writes down its sounds.
class HeardPause : public UIPopupPause {
public:
    // Sounds in the order they were asked for. The overrides do not call the base class, so they
    // only record.
    std::vector<std::string> heard;
    void PlaySoundOpen() override { heard.emplace_back("open"); }
    void PlaySoundClose() override { heard.emplace_back("close"); }
};

class PausePopup : public TestSupport::WorldFixture {
protected:
    HeardPause* Make() {
        auto* popup = UITest::MakePopup<HeardPause>("Pause");
        Runtime::Step(); // starts hidden
        return popup;
    }
};

TEST_F(PausePopup, ATimeOutOpensItPausedAndAnAdClosesItSilentlyAndLeavesTheGameRunning) {
    HeardPause* popup = Make();
    EXPECT_FALSE(popup->isOpend());
    EXPECT_FALSE(TimeManager::isGamePaused());

    // Raises the event directly, so no TimeManager component is needed here.
    TimeManager::onTimeOut().Call();
    EXPECT_TRUE(popup->isOpend());
    EXPECT_TRUE(TimeManager::isGamePaused());

    UIPopupPause::NotifyFullScreenAdClosed();
    EXPECT_FALSE(popup->isOpend());
    EXPECT_FALSE(TimeManager::isGamePaused());
    EXPECT_EQ(popup->heard, (std::vector<std::string>{"open"})) << "the ad's close plays no sound";
}

TEST_F(PausePopup, ComingBackAfterALongAbsenceOpensItThroughTheTimeManager) {
    auto* manager = Engine::SceneObject::Create("TimeManager")->AddComponent<TimeManager>();
    manager->resumeTimeOut = 0.5f; // seconds away; no endpoints: the device clock
    HeardPause* popup = Make();
    // The limit of 0.5 s is 30 frames at 60 a second, so 12 frames fall short and 42 go past. The
    // short absence comes first, while the popup is still closed.
    for (const int frames : {12, 42}) { // 0.2 s away, then 0.7 s
        Engine::Application::SetPaused(true);
        for (int i = 0; i < frames; ++i)
            Runtime::Step();
        Engine::Application::SetPaused(false);
        // One frame after the return, in which the manager can measure the absence and raise the
        // time-out.
        Runtime::Step();
        EXPECT_EQ(popup->isOpend(), frames == 42) << frames << " frames away";
    }
    EXPECT_TRUE(TimeManager::isGamePaused()) << "the popup holds its pause";
    UIPopupPause::NotifyFullScreenAdClosed();
    EXPECT_FALSE(TimeManager::isGamePaused());
}

TEST_F(PausePopup, ClosingSilentlyReleasesItsOwnPauseAndTheBasePopups) {
    HeardPause* popup = Make();
    popup->m_bPauseOnOpen = true; // the base popup's pause as well as its own
    popup->Open();
    EXPECT_TRUE(popup->isHoldingPause());
    EXPECT_TRUE(TimeManager::isGamePaused());

    popup->CloseSilently();
    EXPECT_FALSE(popup->isHoldingPause());
    // Both pauses have to be gone; if either one stayed, the game would still be paused.
    EXPECT_FALSE(TimeManager::isGamePaused());
    EXPECT_EQ(popup->heard, (std::vector<std::string>{"open"}));

    popup->Open();
    // A normal close releases both pauses as well, and adds the closing sound.
    popup->Close();
    EXPECT_FALSE(TimeManager::isGamePaused());
    EXPECT_EQ(popup->heard, (std::vector<std::string>{"open", "open", "close"}));
}

TEST_F(PausePopup, ADestroyedPopupNoLongerHearsTheTimeOutAndLeavesNoPause) {
    HeardPause* popup = Make();
    popup->Open();
    Engine::Destroy(popup->sceneObject());
    Runtime::Step();
    EXPECT_FALSE(TimeManager::isGamePaused());
    // A listener left behind by the destroyed popup would be called here and could pause the game
    // again.
    TimeManager::onTimeOut().Call();
    UIPopupPause::NotifyFullScreenAdClosed();
    EXPECT_FALSE(TimeManager::isGamePaused());
}

} // namespace
