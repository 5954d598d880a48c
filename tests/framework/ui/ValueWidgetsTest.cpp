/*
 * Checks number labels, spinners, scrolling and item grids by building small object trees, filling
 * in the components' fields by hand and then advancing the world with Runtime::Step or Frames. The
 * tests reason in frames, about sixty to a second, so each wait is chosen to end a little after
 * the moment it checks. Results are read back from label text, colours, angles and active flags.
 * Where exact numbers matter, the arithmetic behind the animations is also called directly,
 * without any objects.
 */
#include "Frames.h"
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIGridRoot.h"
#include "framework/ui/UIRotationalSpinItem.h"
#include "framework/ui/UIRotationalSpinner.h"
#include "framework/ui/UIScrollSetter.h"
#include "framework/ui/UISequentialSpinItem.h"
#include "framework/ui/UISequentialSpinner.h"
#include "framework/ui/UITextSlide.h"
#include "framework/ui/UIValueChanged.h"

#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Runtime;
using Engine::SceneObject;
using Engine::UI::Text;

using UITest::Frames;

class ValueWidgets : public TestSupport::WorldFixture {
protected:
    // The label gets its colour before the slide is attached, so the colour that has to come back
    // after counting is already there when the slide first runs.
    template <class T> T* SlideOn(Color defaultColour) {
        SceneObject* object = Engine::UI::CreateUIObject("Gold");
        object->AddComponent<Text>()->color(defaultColour);
        return object->AddComponent<T>();
    }
};

TEST_F(ValueWidgets, ACountingLabelReachesItsEndGreenAndTakesItsColourBack) {
    const Color white = Color::white();
    auto* slide = SlideOn<Tolvan::UITextSlideInt>(white);
    Runtime::Step();
    slide->SetDelayValue(100, 150);
    Text* label = slide->uiText();
    EXPECT_EQ(label->text(), "100") << "it starts from the start value";
    // A little over half of the way from 100 to 150 lies between 125 and 126, and the label shows
    // the whole number.
    Frames(31); // just past 0.5 s
    EXPECT_EQ(label->text(), "125");
    EXPECT_EQ(label->color(), slide->positiveColor());
    Frames(30); // past 1 s: the end exactly
    EXPECT_EQ(label->text(), "150");
    EXPECT_EQ(slide->curValue(), 150);
    EXPECT_EQ(label->color(), slide->positiveColor()) << "0.2 s more in green";
    // Thirteen frames are just over the 0.2 s for which the end value stays green; with fewer, the
    // colour would not be back yet.
    Frames(13);
    EXPECT_EQ(label->color(), white);

    slide->SetDelayValue(150, 100);
    Frames(2);
    EXPECT_EQ(label->color(), slide->negativeColor());
    // Eighty frames cover the one second of counting and the coloured pause after it.
    Frames(80);
    EXPECT_EQ(label->text(), "100");

    // The label must not even jump to 7: with nothing to count, the call leaves the old text
    // alone.
    slide->SetDelayValue(7, 7);
    EXPECT_EQ(label->text(), "100") << "an equal start and end changes nothing";
    EXPECT_EQ(Tolvan::UITextSlideInt::LerpValue(0, 10, 0.0f, 0.0f, 5.0f), 10) << "no duration: the end";
    // A quarter of the way through a duration of 1: -10 + 20 * 0.25 = -5.
    EXPECT_EQ(Tolvan::UITextSlideInt::LerpValue(-10, 10, 0.0f, 1.0f, 0.25f), -5);
}

TEST_F(ValueWidgets, AMoneyLabelCountsInDoublesWithItsCurrency) {
    auto* money = SlideOn<Tolvan::UITextSliderMoney>(Color::white());
    // Without a formatter the number gets thousands separators; the unit is appended as given,
    // including its leading space.
    money->Initialize(1234567.0, nullptr, " G");
    EXPECT_EQ(money->uiText()->text(), "1,234,567 G");
    // A formatter replaces only the number's text, here 2.0 * 10 = 20, and the unit still follows
    // it.
    money->Initialize(2.0, [](double value) { return std::to_string(static_cast<int>(value * 10.0)); }, "$");
    EXPECT_EQ(money->uiText()->text(), "20$");
    EXPECT_DOUBLE_EQ(Tolvan::UITextSliderMoney::LerpValue(1.0, 2.0, 0.0f, 2.0f, 0.5f), 1.25);

    // Without a slide, the extensions write the plain text.
    Text* plain = Engine::UI::CreateUIObject("Plain")->AddComponent<Text>();
    // With no slide on the object there is nothing to animate, so the end value 9 is written at
    // once and 3 is never seen.
    Tolvan::UITextSliderExtensions::SafeSetDelayValue(plain, 3, 9);
    EXPECT_EQ(plain->text(), "9");
    Tolvan::UITextSliderExtensions::SafeSetValue<int>(nullptr, 1); // nothing for no label
}

TEST_F(ValueWidgets, AGainPopUpShowsPlusAndRemovesItselfAfterItsLife) {
    SceneObject* object = SceneObject::Create("Gain");
    auto* gain = object->AddComponent<Tolvan::UIValueChanged>();
    gain->m_objDiff = SceneObject::Create("Diff", object->transform());
    gain->m_txtDiff = Engine::UI::CreateUIObject("Label", object->transform())->AddComponent<Text>();
    gain->m_fLifeDuration = 0.5f;
    gain->SetDiffValue(25);
    EXPECT_EQ(gain->m_txtDiff.Get()->text(), "+25");
    EXPECT_TRUE(gain->m_objDiff.Get()->activeSelf());
    // The pop-up destroys its own object, so the raw pointer cannot be used afterwards; the Ref
    // reads as null once the object is gone.
    const Engine::Ref<SceneObject> ref(object);
    // Forty frames are about 0.67 s, past the life of 0.5 s set above.
    Frames(40);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ValueWidgets, TheWheelTurnsExactlyToTheChosenSlotAndFinishesOnce) {
    SceneObject* object = SceneObject::Create("Wheel");
    auto* wheel = object->AddComponent<Tolvan::UIRotationalSpinner<Tolvan::UIRotationalSpinItem>>();
    wheel->m_transSpinner = SceneObject::Create("Disc", object->transform())->transform();
    for (int i = 0; i < 8; ++i) {
        auto* slot = SceneObject::Create("Slot", wheel->m_transSpinner.Get())->AddComponent<Tolvan::UIRotationalSpinItem>();
        // Eight slots of 45 degrees fill the circle, so slot i sits at i * 45 degrees.
        slot->Initialize(i, 45.0f);
        wheel->m_lstItems.push_back(slot);
    }
    int finished = 0;
    std::vector<float> angles;
    wheel->Spin(3, Tolvan::EventEx::On<>([&finished] { ++finished; }));
    // Two hundred frames are about 3.3 s. Stepping one by one lets the angle be recorded on each
    // frame, and the frames after the stop show that the finish callback does not come again.
    for (int i = 0; i < 200; ++i) {
        Runtime::Step();
        angles.push_back(wheel->angle());
    }
    // 163 is 20 * 8 + 3: twenty full turns and then slot 3. The comparison is exact, so the wheel
    // has to land on the end angle itself and not on a sum of frame steps that comes close.
    EXPECT_EQ(wheel->angle(), 7335.0f) << "45 x 163 degrees";
    EXPECT_EQ(finished, 1);
    // The disc's rotation is the same angle within one turn: 7335 - 20 * 360 = 135, which is 3 *
    // 45.
    EXPECT_NEAR(wheel->m_transSpinner.Get()->localEulerAngles().z, 135.0f, 0.01f);
    for (std::size_t i = 1; i < angles.size(); ++i)
        ASSERT_GE(angles[i], angles[i - 1]) << "it never turns back";

    // Fewer than two slots: finished at once.
    wheel->m_lstItems.resize(1);
    // The callback runs inside Spin here: no frame is stepped before the count is checked.
    wheel->Spin(0, Tolvan::EventEx::On<>([&finished] { ++finished; }));
    EXPECT_EQ(finished, 2);
}

TEST_F(ValueWidgets, TheSpinSlowsUniformlyToItsEndSpeedAndCoversItsDistance) {
    // Distance, duration and end speed, in that order.
    const Tolvan::SpinMotion motion{7335.0f, 3.0f, 1.0f};
    EXPECT_NEAR(motion.DistanceAt(3.0f), 7335.0f, 0.05f);
    // Under uniform slowing the mean speed is half the sum of the start and end speeds. 7335 / 3 =
    // 2445, so the start speed is 2 * 2445 - 1 = 4889, and losing about 1629.3 per second for 3 s
    // leaves 1.
    EXPECT_NEAR(motion.StartSpeed(), 2.0f * 7335.0f / 3.0f - 1.0f, 0.01f);
    EXPECT_NEAR(motion.StartSpeed() - motion.Deceleration() * 3.0f, 1.0f, 0.01f) << "the end speed";
}

TEST_F(ValueWidgets, TheHighlightRowStopsOnTheChosenSlotAndRewardsIt) {
    SceneObject* object = SceneObject::Create("Row");
    auto* row = object->AddComponent<Tolvan::UISequentialSpinner<Tolvan::UISequentialSpinItem>>();
    row->m_fSpinDuration = 1.0f;
    for (int i = 0; i < 5; ++i) {
        SceneObject* slotObject = SceneObject::Create("Slot", object->transform());
        auto* slot = slotObject->AddComponent<Tolvan::UISequentialSpinItem>();
        slot->m_objSelected = SceneObject::Create("Selected", slotObject->transform());
        slot->m_objRewarded = SceneObject::Create("Rewarded", slotObject->transform());
        // Both markers start hidden, so whatever is visible at the end was switched on by the
        // spinner.
        slot->SetSelected(false);
        slot->SetRewarded(false);
        row->m_lstItems.push_back(slot);
    }
    int finished = 0;
    row->Spin(2, Tolvan::EventEx::On<>([&finished] { ++finished; }));
    Frames(80);
    EXPECT_EQ(finished, 1);
    // The highlight makes twenty rounds of five slots and two steps more: 20 * 5 + 2 = 102.
    EXPECT_EQ(row->currentIndex(), 2) << "102 modulo 5";
    for (int i = 0; i < 5; ++i) {
        // After the finish the moving highlight is gone from every slot, the chosen one included;
        // only the reward marker stays, on slot 2.
        EXPECT_FALSE(row->m_lstItems[i].Get()->m_objSelected.Get()->activeSelf()) << i;
        EXPECT_EQ(row->m_lstItems[i].Get()->m_objRewarded.Get()->activeSelf(), i == 2) << i;
    }

    row->m_lstItems.clear();
    // Unlike the wheel, which finishes at once when it has too few slots, an empty row never calls
    // back, so the count stays at 1.
    row->Spin(0, Tolvan::EventEx::On<>([&finished] { ++finished; }));
    Frames(5);
    EXPECT_EQ(finished, 1) << "no slots: no finish";
}

TEST_F(ValueWidgets, TheScrollTargetRestsAtTheCentreWithinTheContent) {
    struct Case {
        float pos, centre, mask, contents, expected;
    };
    // The result is the distance of the item, its sign ignored, less the centre share of the
    // window, kept between 0 and contents minus mask. So 300 - 0.5 * 400 = 100, while 900 - 200 =
    // 700 is cut to 1000 - 400 = 600. Contents shorter than the window stay at 0.
    for (const Case& c : {Case{300, 0.5f, 400, 1000, 100}, Case{50, 0.5f, 400, 1000, 0}, Case{900, 0.5f, 400, 1000, 600},
                          Case{-300, 0.5f, 400, 1000, 100}, Case{300, 2.0f, 400, 1000, 0}, Case{300, 0.5f, 400, 300, 0}})
        EXPECT_EQ(Tolvan::UIScrollSetter::GetPosition(c.pos, c.centre, c.mask, c.contents), c.expected)
            << c.pos << " in " << c.contents;
}

TEST_F(ValueWidgets, SetScrollPositionSlidesTheContentToTheItem) {
    SceneObject* mask = Engine::UI::CreateUIObject("Mask");
    auto* maskRect = mask->GetComponent<Engine::UI::RectTransform>();
    maskRect->sizeDelta({400.0f, 400.0f});
    auto* contents = Engine::UI::CreateUIObject("Contents", mask->transform())->GetComponent<Engine::UI::RectTransform>();
    contents->sizeDelta({400.0f, 1000.0f});
    auto* item = Engine::UI::CreateUIObject("Item", contents->transform())->GetComponent<Engine::UI::RectTransform>();
    // Items further down the list have a more negative y; the scroll offset counts the same
    // distance as positive.
    item->transform()->localPosition({0.0f, -700.0f, 0.0f});
    auto* setter = mask->AddComponent<Tolvan::UIScrollSetter>();
    setter->m_transMask = maskRect;
    setter->m_transContents = contents;
    setter->m_fScrollDuration = 0.25f;
    Runtime::Step();
    setter->SetScrollPosition(item);
    Runtime::Step();
    EXPECT_TRUE(setter->isScrolling());
    // Twenty frames are about 0.33 s, longer than the 0.25 s slide.
    Frames(20);
    EXPECT_FALSE(setter->isScrolling());
    // 700 - 200 = 500 lies inside the allowed 0 to 600, so neither end of the contents limits it.
    EXPECT_NEAR(setter->GetContentsPosition().y, 500.0f, 1e-3f) << "700 less half the window";
}

// A list item with a label.
class Row : public Tolvan::CachedBehaviour {};

TEST_F(ValueWidgets, AGridMakesItemsFromItsTemplateAndClearsBackToIt) {
    SceneObject* list = Engine::UI::CreateUIObject("List");
    auto* grid = list->AddComponent<Tolvan::UIGridRoot>();
    SceneObject* parent = Engine::UI::CreateUIObject("Content", list->transform());
    grid->m_transGridRoot = parent->transform();
    grid->m_itemTemplate = Engine::Template::FromBuilder("Row", [](SceneObject& root) {
        root.AddComponent<Engine::UI::RectTransform>();
        root.AddComponent<Row>();
    });
    // The grid makes its hidden template object during this step; the checks and the CreateItem
    // calls below depend on it.
    Runtime::Step();
    ASSERT_NE(grid->m_objGridItem.Get(), nullptr);
    EXPECT_FALSE(grid->m_objGridItem.Get()->activeSelf()) << "the template stays hidden";

    std::vector<Row*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(grid->CreateItem<Row>());
    EXPECT_EQ(grid->itemCount(), 3);
    EXPECT_EQ(grid->GetItem<Row>(0), rows[0]);
    EXPECT_TRUE(rows[0]->sceneObject()->activeSelf());
    // A component type that the template lacks gives null, and the failed attempt must not count
    // as an item.
    EXPECT_EQ(grid->CreateItem<Text>(), nullptr) << "the template has no label";
    EXPECT_EQ(grid->itemCount(), 3);

    // Later items move up by one, so index 1 now finds what was made third.
    grid->DeleteItem(1);
    EXPECT_EQ(grid->GetItem<Row>(1), rows[2]);
    grid->ClearItems();
    EXPECT_EQ(grid->itemCount(), 0);
    // Clearing removes the made items but keeps the hidden template under the content object,
    // ready for new copies.
    EXPECT_EQ(parent->transform()->GetChild(0)->sceneObject(), grid->m_objGridItem.Get());
}

} // namespace
