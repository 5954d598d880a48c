/*
 * Checks that clicks, presses and toggles on a UI control play a clip as a one-shot on the sound
 * manager's effect channel. A simulated touch is fed in, a runtime step lets the event system
 * deliver it to the control, and the sound component there asks the manager to play; the tests
 * then read the channel's one-shot count. The scene comes first, and a sound component needs one
 * step after its fields are set before it reacts. The manager has to exist before plays are
 * counted.
 */
#include "SoundFixture.h"

#include "framework/sound/SoundObjectBase.h"
#include "framework/sound/UIClickSound.h"
#include "framework/sound/UIToggleSound.h"

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <cstdint>
#include <vector>

namespace SoundTest {
namespace {

using Engine::Runtime;
using Engine::Vector2;
using Engine::UI::Button;
using Engine::UI::EventTrigger;
using Engine::UI::EventTriggerType;
using Engine::UI::Toggle;
using Tolvan::SoundObjectBase;
using Tolvan::UIClickSound;
using Tolvan::UIToggleSound;

// A screen-filling overlay canvas with an event system, a sound manager with an effect channel,
// and one 200 x 200 control in the middle of the screen that taps reach.
class UISoundTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        Engine::Screen::Reset();
        // Set before the canvas is built; half of 1080 x 1920 is the CENTRE point that the taps
        // use.
        Engine::Screen::SetResolution(1080, 1920);
        clip = Clip("click", 5.0f);
        BuildScene();
    }
    void TearDown() override {
        SoundFixture::TearDown();
        // Input and screen are static state. A test may end with a finger still down, and without
        // these resets the next one would inherit it.
        Engine::InputFeed::Reset();
        Engine::Screen::Reset();
    }

    // A fresh world with the event system and the canvas (for tests that run several cases).
    void BuildScene() {
        // This replaces the canvas but not `effect`, so a test that rebuilds the scene calls
        // MakeManager again before counting plays.
        Fresh();
        Engine::InputFeed::Reset();
        SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
        SceneObject* canvas = Engine::UI::CreateUIObject("Canvas");
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        m_canvas = canvas->AddComponent<Engine::UI::Canvas>();
    }

    // The manager, awake and started, with an effect channel governed by `channelType`.
    SoundManager* MakeManager(TYPE channelType = TYPE::SOUNDS) {
        SceneObject* object = SceneObject::Create("SoundManager");
        // The object stays inactive while the channel is assigned, so the manager does not wake
        // without it. Activating it and stepping once then brings it through its start.
        object->SetActive(false);
        auto* manager = object->AddComponent<SoundManager>();
        manager->m_soundEffect = MakeChannel(channelType);
        object->SetActive(true);
        Runtime::Step();
        effect = manager->m_soundEffect.Get()->audioSource();
        return manager;
    }

    // The control's object: a raycast target `offset` canvas units from the screen's middle.
    SceneObject* MakeControl(Vector2 offset = {}) {
        SceneObject* object = Engine::UI::CreateUIObject("Control", m_canvas->transform());
        auto* rect = object->GetComponent<Engine::UI::RectTransform>();
        // With both anchors in the middle, sizeDelta is the full size and the position is measured
        // from the centre. An offset of {0, 400} is therefore hit by a touch at y = 960 + 400.
        rect->anchorMin({0.5f, 0.5f});
        rect->anchorMax({0.5f, 0.5f});
        rect->anchoredPosition(offset);
        rect->sizeDelta({200.0f, 200.0f});
        object->AddComponent<Engine::UI::Image>();
        return object;
    }

    // A click sound for m_audioClip = clip on `object`, past its first frame.
    UIClickSound* AddClickSound(SceneObject* object, bool bIsPress) {
        auto* sound = object->AddComponent<UIClickSound>();
        // Both fields are set before the step, because the component chooses between the button
        // and the trigger from m_bIsPress when it starts.
        sound->m_audioClip = clip;
        sound->m_bIsPress = bIsPress;
        Runtime::Step();
        return sound;
    }

    static void Down() {
        Engine::InputFeed::TouchDown(0, CENTRE);
        // Input is handled during a step, so press and release each get their own frame and can be
        // checked separately.
        Runtime::Step();
    }
    static void Up() {
        Engine::InputFeed::TouchUp(0, CENTRE);
        Runtime::Step();
    }
    static void Tap() {
        Down();
        Up();
    }

    // One-shots the effect channel has started so far.
    std::uint64_t plays() const { return effect->oneShotCount(); }

    static constexpr Vector2 CENTRE{540.0f, 960.0f};
    AudioClipRef clip;
    // Null until MakeManager runs. plays() dereferences it without a check.
    AudioSource* effect = nullptr;
    Engine::UI::Canvas* m_canvas = nullptr;
};

TEST_F(UISoundTest, AClickSoundPlaysItsClipOnTheEffectChannelWhenTheButtonClicks) {
    MakeManager();
    SceneObject* control = MakeControl();
    auto* button = control->AddComponent<Button>();
    AddClickSound(control, false);

    Down();
    EXPECT_EQ(plays(), 0u) << "the press alone is not a click";
    Up();
    // ASSERT stops the test here if nothing played, since back() on an empty list is undefined.
    ASSERT_EQ(plays(), 1u);
    EXPECT_EQ(effect->oneShots().back().clip, clip);

    button->interactable(false); // a button that does not click plays nothing
    Tap();
    EXPECT_EQ(plays(), 1u);
}

TEST_F(UISoundTest, APressSoundPlaysOnPointerDownThroughATriggerAddedWhenMissing) {
    MakeManager();
    SceneObject* control = MakeControl();
    control->AddComponent<Button>(); // press mode ignores the button's click
    AddClickSound(control, true);
    ASSERT_EQ(control->GetComponents<EventTrigger>().size(), 1u);

    Down();
    EXPECT_EQ(plays(), 1u);
    Up();
    // A component that also listened to the button's click would have reached 2 by now.
    EXPECT_EQ(plays(), 1u);
}

TEST_F(UISoundTest, APressSoundJoinsAnExistingTriggerAndKeepsItsEntries) {
    MakeManager();
    SceneObject* control = MakeControl();
    auto* trigger = control->AddComponent<EventTrigger>();
    int ownDowns = 0;
    trigger->Add(EventTriggerType::PointerDown, [&](Engine::UI::BaseEventData&) { ++ownDowns; });
    AddClickSound(control, true);
    EXPECT_EQ(control->GetComponents<EventTrigger>().size(), 1u);

    Down();
    EXPECT_EQ(ownDowns, 1);
    EXPECT_EQ(plays(), 1u);
    // Pointer-down data only: another kind of data reaching the entry plays nothing.
    Engine::UI::BaseEventData selection;
    // The component's entry was added after the test's own, so it is the last one in the list.
    trigger->triggers().back().callback.Invoke(selection);
    EXPECT_EQ(plays(), 1u);
}

TEST_F(UISoundTest, TheSoundsSwitchSilencesUiSoundsEvenOnAChannelOfAnotherType) {
    // On a NONE channel the SOUNDS switch does not govern the channel itself, so the silence has
    // to come from the UI sound checking that switch. Each case ends with the switch on, ready for
    // the next.
    for (const TYPE channelType : {TYPE::SOUNDS, TYPE::NONE}) {
        SCOPED_TRACE(Tolvan::ToString(channelType));
        BuildScene();
        MakeManager(channelType);
        SceneObject* control = MakeControl();
        control->AddComponent<Button>();
        AddClickSound(control, false);

        SoundObjectBase::SetOn(TYPE::SOUNDS, false);
        Tap();
        EXPECT_EQ(plays(), 0u);
        SoundObjectBase::SetOn(TYPE::SOUNDS, true);
        Tap();
        EXPECT_EQ(plays(), 1u);
    }
}

TEST_F(UISoundTest, AMissingClipOrManagerIsSkippedWithoutMakingAManager) {
    SceneObject* control = MakeControl();
    control->AddComponent<Button>();
    AddClickSound(control, false);
    Tap();
    EXPECT_FALSE(SoundManager::IsInstantiated()) << "a click must not create a manager";

    MakeManager();
    // Cleared after the component has started, so this also shows that the clip is looked up at
    // the time of the click.
    control->GetComponent<UIClickSound>()->m_audioClip = nullptr;
    Tap();
    EXPECT_EQ(plays(), 0u);
}

TEST_F(UISoundTest, AToggleSoundPlaysWhenTurnedOnAndWhenTurnedOffOnlyIfAsked) {
    struct Case {
        bool bPlaySoundOnDeselect;
        std::uint64_t expected; // plays after on, on again, off, silent on, on
    };
    // Each case gets a new scene and channel, so its count starts at 0. Turning on by tap gives 1,
    // turning off adds one more when asked, and the last two steps add nothing because the silent
    // change already left the toggle on.
    for (const Case c : {Case{false, 1u}, Case{true, 2u}}) {
        SCOPED_TRACE(c.bPlaySoundOnDeselect);
        BuildScene();
        MakeManager();
        SceneObject* control = MakeControl();
        auto* toggle = control->AddComponent<Toggle>();
        auto* sound = control->AddComponent<UIToggleSound>();
        sound->m_audioClip = clip;
        sound->m_bPlaySoundOnDeselect = c.bPlaySoundOnDeselect;
        Runtime::Step();

        Tap();                              // off -> on: plays
        toggle->isOn(true);                 // unchanged: no event
        toggle->isOn(false);                // on -> off: plays only on deselect
        toggle->SetIsOnWithoutNotify(true); // no event
        toggle->isOn(true);                 // unchanged
        EXPECT_EQ(plays(), c.expected);
    }
}

TEST_F(UISoundTest, ADestroyedSoundComponentLeavesItsControlSilent) {
    MakeManager();
    SceneObject* clickControl = MakeControl();
    auto* button = clickControl->AddComponent<Button>();
    AddClickSound(clickControl, false);
    // Confirms that the listener was attached; otherwise the zero count after the destruction
    // would prove nothing.
    ASSERT_EQ(button->onClick().listenerCount(), 1u);
    auto* toggle = MakeControl()->AddComponent<Toggle>();
    toggle->sceneObject()->AddComponent<UIToggleSound>()->m_audioClip = clip;
    // Placed 400 units away from the 200-unit controls in the middle, so a touch there reaches
    // this one alone. The step inside AddClickSound also starts the toggle sound added above.
    SceneObject* pressControl = MakeControl({0.0f, 400.0f});
    AddClickSound(pressControl, true);

    Engine::Destroy(clickControl->GetComponent<UIClickSound>());
    Engine::Destroy(toggle->sceneObject()->GetComponent<UIToggleSound>());
    Engine::Destroy(pressControl->GetComponent<UIClickSound>());
    // The step lets the destruction take effect before the listeners are counted.
    Runtime::Step();

    EXPECT_EQ(button->onClick().listenerCount(), 0u);
    EXPECT_EQ(toggle->onValueChanged().listenerCount(), 0u);
    // The trigger component stays on the control; just the entry that the sound added is gone.
    EXPECT_TRUE(pressControl->GetComponent<EventTrigger>()->triggers().empty());
    button->onClick().Invoke();
    toggle->isOn(true);
    Engine::InputFeed::TouchDown(0, {540.0f, 960.0f + 400.0f});
    Runtime::Step();
    EXPECT_EQ(plays(), 0u);
}

} // namespace
} // namespace SoundTest
