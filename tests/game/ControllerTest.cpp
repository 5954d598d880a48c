/*
 * Tests panel choice, arrow buttons, tilt steering and the touch reader on bare scene objects,
 * without the built overlay. The chosen type is a value shared by the panels and kept in the
 * protected store, and the panels show or hide themselves when it changes. Panels and buttons are
 * driven by calling their handlers directly, while tilt and touches go through the input feed and
 * need a runtime step to be seen. Steering ends in the hero, whose direction, speed factor and
 * position are read back.
 */
#include "game/run/PlayManager.h"
#include "game/hero/Player.h"
#include "framework/ui/TouchInputController.h"
#include "game/controllers/UIController.h"
#include "game/controllers/UIControllerArrowButton.h"
#include "game/controllers/UIControllerGyro.h"

#include "ControllerFixture.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "framework/persistence/SecurePrefs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Zibber::Player;
using Zibber::UIController;
using Dir = Player::MOVE_DIRECTION;
using Type = UIController::TYPE;

class ControllerTest : public ControllerTestSupport::ControllerFixture {
protected:
    // Speed defaults to zero, so tests that look at direction alone keep the hero in place. A test
    // that measures movement passes its own speed.
    static Player* MakeHero(float speed = 0.0f) {
        Player* hero = Engine::SceneObject::Create("Hero")->AddComponent<Player>();
        hero->m_fMoveSpeed = speed;
        return hero;
    }

    // The three panels as the play screen has them; each switch moves on to the next type.
    struct Panels {
        // Indexed by the type's number. The refs do not keep a panel alive: one becomes empty once
        // its object has been torn down.
        std::array<Engine::Ref<UIController>, 3> panel;
        // The panel must still exist, which is why the test that destroys the pad panel asks about
        // the other two only.
        bool Shown(Type type) const { return panel[static_cast<size_t>(type)]->sceneObject()->activeSelf(); }
    };
    static Panels MakePanels() {
        Panels panels;
        // The order here must match the numbers of the types, because Shown uses a type as the
        // index.
        const std::array<Type, 3> types{Type::ARROW_KEY, Type::VIRTUAL_PAD, Type::GYRO};
        for (size_t i = 0; i < types.size(); ++i) {
            auto* controller = Engine::SceneObject::Create("Panel")->AddComponent<UIController>();
            controller->m_eType = types[i];
            // The remainder closes the circle: for the tilt panel, i = 2 gives (2 + 1) % 3 = 0,
            // the arrows.
            controller->m_eSwitchType = types[(i + 1) % types.size()];
            panels.panel[i] = controller;
        }
        Engine::Runtime::Step(); // the panels subscribe before their first frame
        return panels;
    }
};

TEST_F(ControllerTest, FirstStartShowsTheArrowPanelAndEachSwitchShowsExactlyTheChosenPanel) {
    Panels panels = MakePanels();
    EXPECT_TRUE(panels.Shown(Type::ARROW_KEY));
    EXPECT_FALSE(panels.Shown(Type::VIRTUAL_PAD));
    EXPECT_FALSE(panels.Shown(Type::GYRO));
    // The arrows came up as the default, and showing them must not store that default as if the
    // player had chosen it.
    EXPECT_FALSE(Tolvan::SecurePrefs::HasKey(UIController::PREFS_CONTROLLER_TYPE)) << "a read writes nothing";

    const std::array<Type, 3> expected{Type::VIRTUAL_PAD, Type::GYRO, Type::ARROW_KEY};
    Type current = Type::ARROW_KEY;
    // Each pass clicks the panel that the pass before left showing, so the third one ends back at
    // the arrows where the test began.
    for (Type next : expected) {
        panels.panel[static_cast<size_t>(current)]->OnClickSwitch();
        for (Type type : {Type::ARROW_KEY, Type::VIRTUAL_PAD, Type::GYRO})
            EXPECT_EQ(panels.Shown(type), type == next)
                << "after switching to " << Zibber::ControllerTypeName(next);
        // A fresh value over the same key reads what the store now holds.
        EXPECT_EQ(Tolvan::PrefsData<Type>(UIController::PREFS_CONTROLLER_TYPE, Type::GYRO).Value(), next);
        current = next;
    }
}

TEST_F(ControllerTest, TheChoiceSurvivesAFreshWorldOverTheSameStore) {
    MakePanels().panel[0]->OnClickSwitch(); // arrow panel switches to the pad
    Fresh();                                // as a new process would start, same store
    // The earlier panels belonged to the old world, so the new one needs its own. They must come
    // up on the stored pad without a click.
    Panels panels = MakePanels();
    EXPECT_FALSE(panels.Shown(Type::ARROW_KEY));
    EXPECT_TRUE(panels.Shown(Type::VIRTUAL_PAD));
    EXPECT_FALSE(panels.Shown(Type::GYRO));
}

TEST_F(ControllerTest, ATypeThatNamesNoControllerShowsTheArrows) {
    // The types are numbered 0 to 2, so these are one below, one above and one far above the
    // range.
    for (int stored : {-1, 3, 1000}) {
        Fresh();
        Panels panels = MakePanels();
        // Leaving the arrows first makes their return a real change. Otherwise the check would
        // pass on the panel shown at the start.
        panels.panel[0]->OnClickSwitch(); // the pad panel shows
        ASSERT_TRUE(panels.Shown(Type::VIRTUAL_PAD));
        // No step follows, so the panels have to react during the assignment itself.
        UIController::controllerType().Value(static_cast<Type>(stored));
        EXPECT_TRUE(panels.Shown(Type::ARROW_KEY)) << stored;
        EXPECT_FALSE(panels.Shown(Type::VIRTUAL_PAD)) << stored;
        EXPECT_FALSE(panels.Shown(Type::GYRO)) << stored;
    }
}

TEST_F(ControllerTest, ADestroyedPanelIsNoLongerCalled) {
    Panels panels = MakePanels();
    Engine::Destroy(panels.panel[1]->sceneObject());
    Engine::Runtime::Step(); // torn down at the end of the frame
    ASSERT_FALSE(panels.panel[1]);
    // The arrow panel must still hide, although no panel is left to take its place.
    panels.panel[0]->OnClickSwitch(); // to the pad, whose panel is gone
    EXPECT_FALSE(panels.Shown(Type::ARROW_KEY));
    // This panel would normally lead to the arrows. Pointed at its own type, it shows itself when
    // its handler is called, which works while it is hidden because no touch is involved. It also
    // shows that the remaining panels still follow the choice.
    panels.panel[2]->m_eSwitchType = Type::GYRO;
    panels.panel[2]->OnClickSwitch();
    EXPECT_TRUE(panels.Shown(Type::GYRO));
}

TEST_F(ControllerTest, ArrowButtonsHoldTheirDirectionFromDownToUp) {
    Player* hero = MakeHero();
    auto* button = Engine::SceneObject::Create("Left")->AddComponent<Zibber::UIControllerArrowButton>();
    button->m_eDirection = Dir::LEFT;
    Engine::UI::PointerEventData press;
    button->OnPointerDown(press);
    // A drag between down and up must leave the direction held, or a sliding finger would stop the
    // hero.
    button->OnDrag(press);
    EXPECT_TRUE(hero->IsMoving(Dir::LEFT));
    button->OnPointerUp(press);
    EXPECT_FALSE(hero->IsMoving(Dir::LEFT));

    // A button without a direction must not start any of the four.
    button->m_eDirection = Dir::NONE;
    button->OnPointerDown(press);
    for (Dir d : {Dir::LEFT, Dir::RIGHT, Dir::UP, Dir::DOWN})
        EXPECT_FALSE(hero->IsMoving(d));
    button->OnPointerUp(press);

    // The button outlives the hero here, and the step completes the teardown before the next
    // press.
    Engine::Destroy(hero->sceneObject());
    Engine::Runtime::Step();
    button->m_eDirection = Dir::UP;
    button->OnPointerDown(press); // no hero: dropped
    button->OnPointerUp(press);
}

// Tilt readings through the engine's input feed, one frame each.
TEST_F(ControllerTest, TiltBeyondTheDeadZoneSteersAtUnitLengthOnlyWhileTiltIsChosen) {
    struct Case {
        Type chosen;
        Engine::Vector3 tilt;
        Engine::Vector3 expected;
    };
    // Half the square root of two: each part of a diagonal of length 1. A tilt of (-0.4, -0.4) has
    // length 0.566, and -0.4 / 0.566 gives -0.707.
    const float d = 0.70710678f;
    const std::vector<Case> cases{
        {Type::GYRO, {0.05f, 0.3f, 0.9f}, {0.0f, 1.0f, 0.0f}},       // x inside the dead zone
        {Type::GYRO, {0.1f, -0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}},       // both on the edge: standing still
        {Type::GYRO, {-0.4f, -0.4f, 0.0f}, {-d, -d, 0.0f}},          // any tilt: full length
        {Type::VIRTUAL_PAD, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, // not chosen: left alone
    };
    Player* hero = MakeHero();
    Engine::SceneObject::Create("Tilt")->AddComponent<Zibber::UIControllerGyro>();
    for (const Case& c : cases) {
        UIController::controllerType().Value(c.chosen);
        // The marker tells a hero set to stand still from one left alone. The edge case must
        // overwrite it with (0, 0, 0), while the unchosen case must leave z at 1.
        Player::SetMoveDirection({0.0f, 0.0f, 1.0f}); // a marker no tilt can give
        Engine::InputFeed::Acceleration(c.tilt);
        Engine::Runtime::Step();
        const Engine::Vector3 got = hero->dirForward();
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.tilt.x << "," << c.tilt.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.tilt.x << "," << c.tilt.y;
        EXPECT_EQ(got.z, c.expected.z);
        EXPECT_EQ(hero->inputSpeed(), 1.0f) << "tilt never sets the speed factor";
    }
}

TEST_F(ControllerTest, TiltMovesTheHeroStraightUpAtFullSpeedDuringARun) {
    // Three units per second, the figure the distance check below is built on.
    MakeHero(3.0f);
    Engine::SceneObject::Create("Tilt")->AddComponent<Zibber::UIControllerGyro>();
    UIController::controllerType().Value(Type::GYRO);
    Engine::InputFeed::Acceleration({0.05f, 0.3f, 0.95f});
    Engine::Runtime::Step();
    // The run gets one frame before the first position is taken, so the difference covers exactly
    // one frame of movement: 3 times the frame's delta time.
    Zibber::PlayManager::ReqStartPlay();
    Engine::Runtime::Step();
    const float before = Player::position().y;
    Engine::Runtime::Step();
    const Engine::Vector3 after = Player::position();
    // The sideways tilt of 0.05 lies in the dead zone, so x must stay exactly zero rather than
    // drift a little.
    EXPECT_EQ(after.x, 0.0f);
    EXPECT_NEAR(after.y - before, 3.0f * Engine::Time::deltaTime(), 1e-4f);
    EXPECT_GT(after.y, 0.0f);
}

// Records what the touch reader reports, one text per call.
class RecordingTouches : public Tolvan::TouchInputController {
public:
    std::vector<std::string> calls;
    void OnInputPressed(Engine::Vector2 pos) override { Add("pressed", pos); }
    void OnInputPressing(Engine::Vector2 pos) override { Add("pressing", pos); }
    void OnInputReleased(Engine::Vector2 pos) override { Add("released", pos); }
    // Neither this text nor "multi" stands in the expected lists of the frame test, so a single
    // such call would fail it, even with two touches down.
    void OnInputUpdate() override { calls.push_back("update"); }
    void OnMultiTouch(float) override { calls.push_back("multi"); }

private:
    // Keeps x alone, cut to a whole number, so the tests tell touches apart by whole x values:
    // {10, 0} becomes "pressed 10".
    void Add(const char* what, Engine::Vector2 pos) {
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(pos.x)));
    }
};

TEST_F(ControllerTest, TouchReaderReportsTheFirstTouchAndTheSecondByTheFirstOnesPhase) {
    auto* reader = Engine::SceneObject::Create("Touches")->AddComponent<RecordingTouches>();
    using Feed = Engine::InputFeed;
    struct Frame {
        // Stored as functions because the table is built before the first step, while the touches
        // must arrive just ahead of their own frame.
        std::vector<std::function<void()>> feed;
        std::vector<std::string> expected;
    };
    // The frames form one sequence: a finger stays down until a later entry lifts or cancels it,
    // so entries cannot be reordered or dropped on their own.
    const std::vector<Frame> frames{
        {{}, {}}, // no touch: nothing
        {{[] {
              Feed::TouchDown(1, {10, 0});
          },
          [] {
              Feed::TouchDown(2, {20, 0});
          }},
         {"pressed 10", "pressed 20"}}, // both began together
        {{[] {
             // Touch 2 does not move, yet it is reported again at its last place, 20, because
             // touch 1 is being held.
             Feed::TouchMove(1, {11, 0});
         }},
         {"pressing 11", "pressing 20"}},
        {{[] {
             // The release place 21 must not turn up in the calls. From here on touch 1 is alone.
             Feed::TouchUp(2, {21, 0});
         }},
         {"pressing 11"}}, // second ends alone: skipped
        {{[] {
             // Touch 3 takes the free second place. As touch 1 was already down, there is no
             // "pressed 30" for it.
             Feed::TouchDown(3, {30, 0});
         }},
         {"pressing 11", "pressing 30"}}, // began late: pressing
        {{[] {
              // A cancel carries no position, so touch 3 is reported at 30, where it was last
              // seen, and counts as released like a lifted finger.
              Feed::TouchUp(1, {12, 0});
          },
          [] { Feed::TouchCancel(3); }},
         {"released 12", "released 30"}}, // both end: both released
        {{}, {}},                         // ended touches are gone
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // Cleared before the step, so the comparison covers the calls of this frame alone, in
        // their order.
        reader->calls.clear();
        for (const auto& feed : frames[i].feed)
            feed();
        Engine::Runtime::Step();
        EXPECT_EQ(reader->calls, frames[i].expected) << "frame " << i;
    }
}

TEST_F(ControllerTest, InputAreaIncludesItsBounds) {
    auto* reader = Engine::SceneObject::Create("Touches")->AddComponent<RecordingTouches>();
    reader->m_minInputArea = {0.0f, 10.0f};
    reader->m_maxInputArea = {100.0f, 20.0f};
    // These two points are opposite corners of the area, so both limits are met exactly on both
    // axes.
    EXPECT_TRUE(reader->IsInInputArea({0.0f, 10.0f}));
    EXPECT_TRUE(reader->IsInInputArea({100.0f, 20.0f}));
    // Each of the two rejected points fails on one axis only: here x is 0.5 too far, below y is
    // 0.1 too low.
    EXPECT_FALSE(reader->IsInInputArea({100.5f, 15.0f}));
    EXPECT_FALSE(reader->IsInInputArea({50.0f, 9.9f}));
}

} // namespace
