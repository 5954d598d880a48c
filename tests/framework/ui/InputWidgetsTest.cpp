/*
 * Drives input widgets without a user: pointer events go straight to the components, keys go
 * through the input feed, and frames are stepped by hand so that time advances in known amounts.
 * Callbacks count or record what they hear, and the tests compare that with the expected number or
 * sequence. Where a widget hooks itself to another component during a frame, that frame has to run
 * before the first event. The hold-to-repeat tests share a fixture that takes care of this; the
 * other tests do their own setup.
 */
#include "Frames.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/ButtonEx.h"
#include "framework/ui/InputFieldEx.h"
#include "framework/ui/UIBaseIndicator.h"
#include "framework/ui/UIButtonPressing.h"
#include "framework/ui/UIButtonTab.h"
#include "framework/ui/UIGestureMenu.h"
#include "framework/ui/UIPointerSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <string>
#include <vector>

namespace {

using Engine::Runtime;
using Engine::SceneObject;
using Engine::UI::PointerEventData;

using UITest::Frames;

class InputWidgets : public TestSupport::WorldFixture {};

// --- hold-to-repeat -----------------------------------------------------------------------------

class HoldToRepeat : public InputWidgets {
protected:
    void SetUp() override {
        InputWidgets::SetUp();
        m_button = SceneObject::Create("Plus")->AddComponent<Tolvan::UIButtonPressing>();
        m_button->m_pressingAction = Tolvan::PressingAction{{{1, 0.5f}}};
        // The lambda reads m_answer at each call, so a test can still change it after SetUp: true
        // lets the repeats go on, false ends them.
        m_button->SetKeepPressingAction([this] {
            ++m_actions;
            return m_answer;
        });
        m_button->m_onFastPressingAction.Add(Tolvan::EventEx::On<>([this] { ++m_fast; }));
        Runtime::Step(); // binds the event trigger
    }
    // One pointer event through the trigger the button bound, as the event system sends it.
    void Pointer(Engine::UI::EventTriggerType type) {
        // The fixture never adds this component itself; it is there once the button has bound, so
        // an event sent before the frame in SetUp would find no trigger. A type other than down
        // and up is sent as an exit.
        auto* trigger = m_button->sceneObject()->GetComponent<Engine::UI::EventTrigger>();
        PointerEventData data;
        if (type == Engine::UI::EventTriggerType::PointerDown)
            trigger->OnPointerDown(data);
        else if (type == Engine::UI::EventTriggerType::PointerUp)
            trigger->OnPointerUp(data);
        else
            trigger->OnPointerExit(data);
    }
    // The press lasts one frame, 1/60 s, which is far below the 0.5 s interval, so a tap runs the
    // action once and never repeats it.
    void Tap() {
        Pointer(Engine::UI::EventTriggerType::PointerDown);
        Runtime::Step();
        Pointer(Engine::UI::EventTriggerType::PointerUp);
    }

    Tolvan::UIButtonPressing* m_button = nullptr;
    // Runs of the repeated action since SetUp. It is not reset between presses, so a later
    // expectation includes the earlier ones.
    int m_actions = 0;
    int m_fast = 0;
    bool m_answer = true;
};

TEST_F(HoldToRepeat, RunsOnThePressThenEveryIntervalWhileHeldAndStopsOnRelease) {
    Pointer(Engine::UI::EventTriggerType::PointerDown);
    EXPECT_EQ(m_actions, 1) << "at once on the press";
    // Stopping at 1.2 s keeps the count clear of rounding in the summed frame times: the repeat at
    // 1.0 s is 12 frames past and the one at 1.5 s is 18 frames away.
    Frames(72); // 1.2 s
    EXPECT_EQ(m_actions, 3) << "at 0, 0.5 and 1.0 s";
    Pointer(Engine::UI::EventTriggerType::PointerUp);
    Frames(60);
    EXPECT_EQ(m_actions, 3);
    EXPECT_EQ(m_button->actionCount(), 0);

    // Leaving the button stops it as releasing does.
    Pointer(Engine::UI::EventTriggerType::PointerDown);
    // The exit comes in the same frame as the press, so only the immediate run is added and the
    // total goes from 3 to 4.
    Pointer(Engine::UI::EventTriggerType::PointerExit);
    Frames(60);
    EXPECT_EQ(m_actions, 4);
}

TEST_F(HoldToRepeat, AnActionAnsweringFalseStopsTheRepeatsWhileStillHeld) {
    m_answer = false;
    Pointer(Engine::UI::EventTriggerType::PointerDown);
    // Ninety frames are 1.5 s, enough for repeats at 0.5 and 1.0 s. No release is sent, so the
    // false answer alone must end the press.
    Frames(90);
    EXPECT_EQ(m_actions, 1);
    EXPECT_FALSE(m_button->isPressing());
}

TEST_F(HoldToRepeat, ThreeQuickTapsRaiseTheFastActionOnceAndSlowTapsDoNot) {
    // Each round is one frame of tap and 20 of waiting, so the presses start 21 frames apart and
    // the third comes 42 frames, or 0.7 s, after the first.
    for (int i = 0; i < 3; ++i) {
        Tap();
        Frames(20);
    }
    Runtime::Step();
    EXPECT_EQ(m_fast, 1);
    Frames(60);
    EXPECT_EQ(m_fast, 1) << "the list was emptied";

    // Now a round takes 91 frames, which puts the third press about 3 s after the first. m_fast
    // still holds the 1 from the quick taps, so an unchanged 1 means that nothing was raised.
    for (int i = 0; i < 3; ++i) {
        Tap();
        Frames(90); // 1.5 s apart: 3 s from the first to the last
    }
    EXPECT_EQ(m_fast, 1);
}

// --- swipe pad ----------------------------------------------------------------------------------

TEST_F(InputWidgets, TheSwipePadRaisesOneDirectionPerDragPastAFractionOfTheScreenHeight) {
    Engine::Screen::SetResolution(1080, 1920);
    auto* pad = SceneObject::Create("Pad")->AddComponent<Tolvan::UIGestureMenu>();
    std::string heard;
    pad->m_eventUp.AddListener([&heard] { heard += "U"; });
    pad->m_eventDown.AddListener([&heard] { heard += "D"; });
    pad->m_eventLeft.AddListener([&heard] { heard += "L"; });
    pad->m_eventRight.AddListener([&heard] { heard += "R"; });
    struct Case {
        float dx, dy;
        bool inverse;
        const char* expected;
    };
    // Over a height of 1920 a drag of 200 is 0.104 and one of 100 is 0.052, so the threshold lies
    // between the two. In the last case both axes are past it, 0.130 to the left and 0.125 down,
    // and only the longer, horizontal one may be heard.
    const Case cases[] = {
        {0.0f, 200.0f, true, "D"},   // upwards, inverted: -0.104 of the height
        {0.0f, 100.0f, true, ""},    // below the threshold
        {0.0f, 200.0f, false, "U"},
        {-200.0f, 50.0f, true, "R"}, // the horizontal axis is measured against the height too
        {250.0f, 0.0f, false, "R"},
        {-250.0f, -240.0f, false, "L"},
    };
    for (const Case& c : cases) {
        heard.clear();
        pad->m_bInverse = c.inverse;
        PointerEventData data;
        data.pressPosition = {500.0f, 900.0f};
        // One pad serves all the cases, so beginning a drag has to make it ready to raise again
        // after the event of the case before.
        pad->OnBeginDrag(data);
        data.position = {500.0f + c.dx, 900.0f + c.dy};
        pad->OnDrag(data);
        // The case that expects nothing must skip the second move: twice 100 is 200, which is past
        // the threshold and would raise an event.
        if (*c.expected != '\0') {
            data.position = {500.0f + 2.0f * c.dx, 900.0f + 2.0f * c.dy};
            pad->OnDrag(data); // only one event per drag
        }
        EXPECT_EQ(heard, c.expected) << c.dx << ", " << c.dy;
    }
    // The resolution is global state; left at 1080 by 1920 it would carry over into tests that run
    // later in the process.
    Engine::Screen::Reset();
}

// --- pointer relays -----------------------------------------------------------------------------

TEST_F(InputWidgets, ThePointerSoundRelaysTheEventThenPlaysItsClipOnItsOwnSource) {
    SceneObject* object = SceneObject::Create("Key");
    auto* source = object->AddComponent<Engine::AudioSource>();
    auto* relay = object->AddComponent<Tolvan::UIPointerSound>();
    EXPECT_FALSE(source->playOnAwake()) << "it does not play by itself";
    relay->m_audioClipOnPointerDown = Engine::AudioClip::Create("tick", 0.1f, 44100);
    std::vector<std::string> heard;
    // The listener notes the one-shot count at the moment it is called. Seeing 0 here and 1 at the
    // end shows that the clip starts only after the listener has run.
    relay->onPointerDown.AddListener([&heard, source](PointerEventData&) {
        heard.push_back("down, " + std::to_string(source->oneShotCount()) + " playing");
    });
    relay->onPointerUp.AddListener([&heard](PointerEventData&) { heard.emplace_back("up"); });
    PointerEventData data;
    relay->OnPointerDown(data);
    relay->OnPointerUp(data); // no clip for up: the event only
    // Enter has neither a clip nor a listener here, so both the list and the one-shot count must
    // stay as they are.
    relay->OnPointerEnter(data);
    EXPECT_EQ(heard, (std::vector<std::string>{"down, 0 playing", "up"}));
    EXPECT_EQ(source->oneShotCount(), 1u);
}

// --- tabs, badges, bindings ---------------------------------------------------------------------

class PageTab : public Tolvan::UIButtonTab<PageTab, int> {
public:
    int sounds = 0;
    void PlaySoundOpen() override { ++sounds; }
};

TEST_F(InputWidgets, TabsShareOneSelectionAndTheSelectedTabIgnoresItsClick) {
    std::vector<PageTab*> tabs;
    for (int value = 0; value < 3; ++value) {
        SceneObject* object = SceneObject::Create("Tab");
        object->AddComponent<Engine::UI::Button>();
        auto* tab = object->AddComponent<PageTab>();
        tab->m_tabValue = value;
        tab->m_objSelected = SceneObject::Create("Selected", object->transform());
        tabs.push_back(tab);
    }
    Runtime::Step();
    EXPECT_TRUE(tabs[0]->m_objSelected.Get()->activeSelf()) << "the family starts at its first value";

    PointerEventData data;
    // The click goes to the button rather than to the tab, which also proves that the tab listens
    // to it. The selection belongs to the class, so this one click both hides the marker of tab 0
    // and shows that of tab 2.
    tabs[2]->sceneObject()->GetComponent<Engine::UI::Button>()->OnPointerClick(data);
    EXPECT_EQ(PageTab::selectedTab().value(), 2);
    EXPECT_FALSE(tabs[0]->m_objSelected.Get()->activeSelf());
    EXPECT_TRUE(tabs[2]->m_objSelected.Get()->activeSelf());
    EXPECT_EQ(tabs[2]->sounds, 1);

    tabs[2]->OnClick();
    EXPECT_EQ(tabs[2]->sounds, 1) << "clicking the selected tab plays nothing";
}

TEST_F(InputWidgets, AZeroCountHidesTheBadgeAndShowsZero) {
    auto* badge = SceneObject::Create("Badge")->AddComponent<Tolvan::UIBaseIndicator>();
    badge->m_objIndicator = SceneObject::Create("Dot");
    badge->m_txtIndicatorCount = Engine::UI::CreateUIObject("Count")->AddComponent<Engine::UI::Text>();
    std::vector<int> heard;
    // Nothing has updated the count yet, but the list expected at the end starts with 0:
    // subscribing with true calls the listener at once with the current count.
    badge->Subscribe(Tolvan::EventEx::On<int>([&heard](int count) { heard.push_back(count); }), true);
    badge->UpdateCount(4);
    EXPECT_TRUE(badge->m_objIndicator.Get()->activeSelf());
    EXPECT_EQ(badge->m_txtIndicatorCount.Get()->text(), "4");
    badge->UpdateCount(0);
    EXPECT_FALSE(badge->m_objIndicator.Get()->activeSelf());
    EXPECT_EQ(badge->m_txtIndicatorCount.Get()->text(), "0");
    EXPECT_EQ(heard, (std::vector<int>{0, 4, 0}));
}

TEST_F(InputWidgets, ATextInputSubmitsOnReturnOnlyAndNotWhenLeft) {
    auto* input = Engine::UI::CreateUIObject("Coupon")->AddComponent<Engine::UI::InputField>();
    // This handler is there only to be removed: the true passed below replaces what is registered,
    // so one listener remains instead of two.
    input->onEndEdit().AddListener([](const std::string&) {});
    std::vector<std::string> submitted;
    Tolvan::InputFieldEx::AddListnerOnEnter(
        input, [&submitted](const std::string& text) { submitted.push_back(text); }, true);
    EXPECT_EQ(input->onEndEdit().listenerCount(), 1u) << "the other handler went";
    Runtime::Step();

    input->ActivateInputField();
    input->text("LEFT");
    input->DeactivateInputField(); // a tap elsewhere
    EXPECT_TRUE(submitted.empty());

    input->ActivateInputField();
    input->text("GIFT2027");
    // Return has to be down while the frame runs, because the submission comes from that frame; it
    // is released afterwards so that it does not stay held. The list then holds only this text,
    // since "LEFT" was never submitted.
    Engine::InputFeed::KeyDown(Engine::KeyCode::Return);
    Runtime::Step();
    Engine::InputFeed::KeyUp(Engine::KeyCode::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"GIFT2027"}));
}

TEST_F(InputWidgets, ButtonBindingsReplaceHandlersAndTintAllButTheSelectedState) {
    auto* button = Engine::UI::CreateUIObject("Button")->AddComponent<Engine::UI::Button>();
    int first = 0;
    int second = 0;
    // With false the handler is added beside those present; with true, as in the next call, it
    // replaces them. One Invoke therefore leaves first at 0 and second at 1.
    Tolvan::ButtonEx::AddListnerOnClick(button, [&first] { ++first; }, false);
    Tolvan::ButtonEx::AddListnerOnClick(button, [&second] { ++second; }, true);
    button->onClick().Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Tolvan::ButtonEx::AddListnerOnClick(nullptr, [] {}, true); // nothing for a missing button

    // A copy taken before the tint, so the selected colour and the fade time can be compared with
    // their earlier values.
    const Engine::UI::ColorBlock before = button->colors();
    const Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    Tolvan::ButtonEx::SetColor(button, red);
    const Engine::UI::ColorBlock after = button->colors();
    for (const Engine::Color& tint : {after.normalColor, after.highlightedColor, after.pressedColor, after.disabledColor})
        EXPECT_EQ(tint, red);
    EXPECT_EQ(after.selectedColor, before.selectedColor);
    EXPECT_EQ(after.fadeDuration, before.fadeDuration);
}

} // namespace
