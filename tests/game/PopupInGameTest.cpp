// A message box over the real game scene: while it is open the run's clock holds, and it goes on
// once the box closes.
#include "game/GameScene.h"
#include "game/PlayManager.h"
#include "game/WindowScene.h"

#include "framework/ui/UIMessageBoxBuilder.h"
#include "framework/ui/UIPopupOk.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "GameplayFixture.h"

#include <gtest/gtest.h>

namespace {

using Zibber::PlayManager;

// The scene is built silently with its own OK box on a separate canvas, and time moves by explicit
// Runtime steps, so a test decides how many frames pass between two readings of the play time.
class PopupInGame : public GameplayTest::ResourcesFixture {
protected:
    void SetUp() override {
        ResourcesFixture::SetUp();
        Engine::InputFeed::Reset();
        Engine::HeadlessBackend::Install();
        Zibber::WindowSceneDesc window;
        window.controllerPanels = false;
        window.sound = false;
        window.messageBoxes = false; // the test brings its own box
        Zibber::GameSceneDesc desc = Zibber::WindowScene::Desc(window);
        desc.heroInvincible = true; // the run lasts while the test looks
        Zibber::GameScene::Build(desc);
        Engine::SceneObject* canvas = Engine::UI::CreateUIObject("PopupCanvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        m_box = Tolvan::UIMessageBoxBuilder::BuildOk(canvas->transform());
        // Set before the box is ever opened, since the test counts on opening alone to hold the
        // run.
        m_box->m_bPauseOnOpen = true;
        Engine::Runtime::Step();
    }
    void TearDown() override {
        Engine::InputFeed::Reset();
        ResourcesFixture::TearDown();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Step();
    }
    static float PlayTime() { return static_cast<float>(PlayManager::playTime()); }

    Tolvan::UIPopupOk* m_box = nullptr;
};

TEST_F(PopupInGame, AnOpenBoxHoldsTheRunUntilItCloses) {
    PlayManager::ReqStartPlay();
    Frames(10);
    ASSERT_GT(PlayTime(), 0.0f) << "the run is under way";

    // The callback captures this local by reference, so the box has to close before the test body
    // returns.
    int closed = 0;
    // RequestOpen is static and takes no box, so comparing its result with m_box proves the
    // request reached the one built in SetUp.
    ASSERT_EQ(Tolvan::UIPopupOk::RequestOpen("TXT_PAUSED", "TXT_PAUSE_CONTINUE",
                                             Tolvan::EventEx::On<>([&closed] { ++closed; })),
              m_box);
    // Read after the opening with no frame in between, so the thirty frames that follow must leave
    // exactly this value.
    const float held = PlayTime();
    Frames(30);
    EXPECT_FLOAT_EQ(PlayTime(), held);

    EXPECT_TRUE(Tolvan::UIPopupOk::RequestClose());
    Frames(10);
    EXPECT_GT(PlayTime(), held);
    EXPECT_EQ(closed, 1);
}

} // namespace
