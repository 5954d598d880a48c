/*
 * Drives the built controller overlay by touch and checks which panel shows and how the hero is
 * steered. SetUp makes a hero and the overlay, then runs one frame. A test looks up where a
 * control sits on the screen, feeds touches at that point and steps the runtime, since fed input
 * takes effect in a step. The outcome is read from the hero, from the panels' active flags and
 * from the controller type that the panels share.
 */
#include "game/controllers/ControllerPanels.h"
#include "game/hero/Player.h"

#include "ControllerFixture.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector2;
using Zibber::ControllerPanels;
using Zibber::Player;
using Zibber::UIController;
using Dir = Player::MOVE_DIRECTION;
using Type = UIController::TYPE;
using Feed = Engine::InputFeed;

// The panels on their own overlay canvas of the 720 x 1280 test screen, and a hero;
// touches go in through the engine's input feed, as a backend would send them.
class ControllerPanelsTest : public ControllerTestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        hero = Engine::SceneObject::Create("Hero")->AddComponent<Player>();
        built = ControllerPanels::BuildOverlay();
        // One frame passes before a test asks for positions or visibility, so it sees the overlay
        // after its start.
        Engine::Runtime::Step();
    }

    // No camera is passed: an overlay canvas is laid out in screen pixels, so the centre can be
    // fed back as a touch position unchanged.
    static Vector2 CentreOf(Engine::UI::RectTransform* rect) {
        return Engine::UI::RectTransformUtility::ScreenRect(*rect, nullptr).center();
    }
    // The direction's number is the index into the arrows, so pass one of the four real
    // directions. The place is looked up anew at each call because the layout can change.
    Vector2 ArrowAt(Dir d) const {
        return CentreOf(
            built.arrows[static_cast<size_t>(d)]->sceneObject()->GetComponent<Engine::UI::RectTransform>());
    }
    bool Shown(Type t) const { return built.panels[static_cast<size_t>(t)]->sceneObject()->activeSelf(); }
    // Down and up go into separate frames so that the press is handled before the release. The
    // last step gives whatever the click changed one more frame. Finger 7 is used by no other
    // touch here, so a tap cannot be mixed up with a held finger.
    void Tap(Vector2 at) {
        Feed::TouchDown(7, at);
        Engine::Runtime::Step();
        Feed::TouchUp(7, at);
        Engine::Runtime::Step();
        Engine::Runtime::Step();
    }
    // Names the panel that is showing now, not the one wanted next, because the tap has to land on
    // that panel's own button.
    void Switch(Type from) { Tap(CentreOf(built.switches[static_cast<size_t>(from)].Get())); }

    Player* hero = nullptr;
    ControllerPanels::Built built;
};

TEST_F(ControllerPanelsTest, FirstStartShowsArrowsAndASlidingFingerKeepsTheArrowHeld) {
    EXPECT_TRUE(Shown(Type::ARROW_KEY));
    EXPECT_FALSE(Shown(Type::VIRTUAL_PAD));
    EXPECT_FALSE(Shown(Type::GYRO));
    EXPECT_FALSE(built.root->landscape());

    const Vector2 up = ArrowAt(Dir::UP);
    Feed::TouchDown(1, up);
    Feed::TouchDown(2, ArrowAt(Dir::LEFT));
    Engine::Runtime::Step();
    EXPECT_TRUE(hero->IsMoving(Dir::UP));
    EXPECT_TRUE(hero->IsMoving(Dir::LEFT));
    Feed::TouchMove(1, up + Vector2{30.0f, 30.0f}); // past the drag threshold, still on the button
    Engine::Runtime::Step();
    EXPECT_TRUE(hero->IsMoving(Dir::UP)) << "a drag must not release the arrow";
    // Finger 1 lifts while finger 2 stays down, so UP must end and LEFT must go on.
    Feed::TouchUp(1, up);
    Engine::Runtime::Step();
    EXPECT_FALSE(hero->IsMoving(Dir::UP));
    EXPECT_TRUE(hero->IsMoving(Dir::LEFT));
}

TEST_F(ControllerPanelsTest, SwitchButtonsCycleThePanelsAndThePadFollowsADrag) {
    Switch(Type::ARROW_KEY);
    ASSERT_TRUE(Shown(Type::VIRTUAL_PAD));
    EXPECT_FALSE(Shown(Type::ARROW_KEY));
    EXPECT_EQ(UIController::controllerType().Value(), Type::VIRTUAL_PAD);

    const Vector2 touch{200.0f, 300.0f};
    Feed::TouchDown(3, touch);
    Engine::Runtime::Step();
    EXPECT_NEAR(CentreOf(built.pad->m_tranStickRange.Get()).x, touch.x, 0.5f)
        << "the base comes to the finger";
    Feed::TouchMove(3, touch + Vector2{0.0f, 65.0f}); // half the base's size up
    Engine::Runtime::Step();
    // The finger moved in y alone, so the direction is straight up. A base of 130 pixels with the
    // finger 65 from its centre gives 65 / 130 = 0.5 as the speed factor.
    EXPECT_NEAR(hero->dirForward().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hero->inputSpeed(), 0.5f, 0.02f);
    Feed::TouchUp(3, touch);
    Engine::Runtime::Step();
    EXPECT_EQ(hero->dirForward(), Engine::Vector3::zero());

    // The remaining two switches close the circle: pad to tilt, then tilt back to the arrows.
    Switch(Type::VIRTUAL_PAD);
    EXPECT_TRUE(Shown(Type::GYRO));
    Switch(Type::GYRO);
    EXPECT_TRUE(Shown(Type::ARROW_KEY));
    EXPECT_FALSE(Shown(Type::GYRO));
}

TEST_F(ControllerPanelsTest, ATurnedScreenGetsTheLandscapeLayoutWithTheControlsOnScreen) {
    Engine::Screen::SetResolution(1280, 720);
    // The root is asked about its layout after a step, not straight after the resolution is set.
    Engine::Runtime::Step();
    EXPECT_TRUE(built.root->landscape());
    for (Dir d : {Dir::LEFT, Dir::RIGHT, Dir::UP, Dir::DOWN}) {
        const Vector2 at = ArrowAt(d);
        EXPECT_TRUE(at.x > 0.0f && at.x < 1280.0f && at.y > 0.0f && at.y < 720.0f) << at.x << "," << at.y;
    }
    // 640 is half the new width of 1280, and RIGHT is the arrow furthest to that side of the
    // cross.
    EXPECT_LT(ArrowAt(Dir::RIGHT).x, 640.0f) << "the cross sits on the left in landscape";
    const Vector2 left = ArrowAt(Dir::LEFT);
    // Pressing an arrow at its new place shows that it still takes touches there, not just that it
    // is drawn there.
    Feed::TouchDown(1, left);
    Engine::Runtime::Step();
    EXPECT_TRUE(hero->IsMoving(Dir::LEFT));
}

} // namespace

namespace {

// Without tilt, the hint says so; a player who had chosen tilt gets the arrows, other choices stay.
TEST_F(ControllerPanelsTest, NoTiltSaysSoOnTheTiltPanelAndTiltFallsBackToTheArrows) {
    // Pairs of the type chosen beforehand and the type expected afterwards.
    const std::pair<Type, Type> cases[] = {
        {Type::GYRO, Type::ARROW_KEY}, {Type::VIRTUAL_PAD, Type::VIRTUAL_PAD}, {Type::ARROW_KEY, Type::ARROW_KEY}};
    for (const auto& [chosen, after] : cases) {
        // The type is set directly rather than by tapping, so the passes do not depend on which
        // panel the one before left showing.
        UIController::controllerType().Value(chosen);
        Engine::Runtime::Step();
        built.root->ShowTiltUnavailable();
        Engine::Runtime::Step();
        EXPECT_EQ(UIController::controllerType().Value(), after) << static_cast<int>(chosen);
        EXPECT_TRUE(Shown(after));
        EXPECT_EQ(built.tiltHintText->textID(), "TXT_TILT_UNAVAILABLE");
    }
}

} // namespace
