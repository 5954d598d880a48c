/*
 * Drives a toggle, an input field, a slider and a scroll view with simulated touches, typed text
 * and keys, then checks their values and the events heard by listeners. The fixture's pointer
 * helpers and the Type and Key helpers here each feed input and run the frames that consume it, so
 * results can be read right after a call. Touch positions are screen pixels from the bottom left,
 * and the canvases match the screen, so an object centred on its canvas sits at (540, 960).
 */
#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace UiTest {
namespace {

TEST_F(UiTest, AToggleReportsEachRealChangeOfItsValue) {
    Canvas* canvas = MakeCanvas();
    auto* toggle =
        MakeImage(canvas, "Music", {0.0f, 0.0f}, {100.0f, 100.0f})->sceneObject()->AddComponent<Toggle>();
    Image* check = MakeImage(toggle, "Check", {0.0f, 0.0f}, {60.0f, 60.0f});
    toggle->graphic(check);
    // Assigning the graphic already applies the toggle's state, which starts off, so the check is
    // hidden before any frame runs.
    EXPECT_FALSE(check->enabled());
    std::vector<bool> heard;
    toggle->onValueChanged().AddListener([&](bool on) { heard.push_back(on); });

    Down({540.0f, 960.0f});
    Up({540.0f, 960.0f});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    toggle->isOn(true);                  // no change: nothing heard
    toggle->SetIsOnWithoutNotify(false); // silent
    Down({540.0f, 960.0f});
    Up({540.0f, 960.0f});
    // Two taps, two entries. A notification from the repeated assignment would add a third true,
    // and one from the silent reset would put a false between them.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // The box is centred 200 above the middle, covering x 240..840 and y 1110..1210, so the
        // tests focus it by tapping (540, 1160).
        Image* box = MakeImage(canvas, "Coupon", {0.0f, 200.0f}, {600.0f, 100.0f});
        field = box->sceneObject()->AddComponent<InputField>();
        label = MakeRect(box, "Text", {0.5f, 0.5f}, {}, {580.0f, 80.0f})->sceneObject()->AddComponent<Text>();
        field->textComponent(label);
        // The suffix records whether Return went down in the very frame the edit ended, which
        // tells the two ways of leaving the field apart.
        field->onEndEdit().AddListener([this](const std::string& text) {
            ends.push_back(text + (Input::GetKeyDown(KeyCode::Return) ? "+return" : ""));
        });
    }
    static void Type(const char* text) {
        InputFeed::TypedText(text);
        Runtime::Step();
    }
    // Press and release get a frame each, so the key is seen going down in the first and is up
    // again when the helper returns.
    static void Key(KeyCode key) {
        InputFeed::KeyDown(key);
        Runtime::Step();
        InputFeed::KeyUp(key);
        Runtime::Step();
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypedTextEditsTheFocusedFieldAndReturnEndsTheEdit) {
    Type("ignored"); // not focused yet
    Down({540.0f, 1160.0f});
    Up({540.0f, 1160.0f});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(InputField::IsAnyFocused());
    // The newline is dropped and does not end the edit: the field holds "ABC", and the backspace
    // that follows leaves "AB".
    Type("AB\nC");
    Type("\b");
    // If the backspace were still pending in this extra frame, the text would shrink to "A".
    Runtime::Step(); // typed text lasts one frame
    EXPECT_EQ(field->text(), "AB");
    EXPECT_EQ(label->text(), "AB");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"AB+return"}));
}

TEST_F(InputFieldTest, LeavingTheFieldEndsTheEditWithoutReturn) {
    Down({540.0f, 1160.0f});
    Up({540.0f, 1160.0f});
    Type("7");
    Down({100.0f, 100.0f}); // elsewhere
    Up({100.0f, 100.0f});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"7"}));
    Type("8");
    EXPECT_EQ(field->text(), "7");
}

// The limit of 3 admits both syllables and "a", which is 7 bytes, and refuses "b". Two backspaces
// then remove "a" and one whole three-byte syllable. Each batch of typing notifies once, however
// many characters it holds, so two values are heard.
TEST_F(InputFieldTest, TheCharacterLimitCountsCodePoints) {
    field->characterLimit(3);
    std::vector<std::string> values;
    field->onValueChanged().AddListener([&](const std::string& text) { values.push_back(text); });
    field->ActivateInputField();
    // The literal is split because a hex escape takes in every hex digit after it: "\xB0ab" would
    // be read as one escape.
    Type("\xEC\xBF\xA0\xED\x8F\xB0"
         "ab"); // two Hangul syllables, then two letters
    EXPECT_EQ(field->text(), "\xEC\xBF\xA0\xED\x8F\xB0"
                             "a");
    Type("\b\b");
    EXPECT_EQ(field->text(), "\xEC\xBF\xA0");
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiTest, ASliderTakesItsValueFromThePointer) {
    Canvas* canvas = MakeCanvas();
    Image* track = MakeImage(canvas, "Volume", {0.0f, 0.0f}, {400.0f, 40.0f}); // x 340..740
    auto* slider = track->sceneObject()->AddComponent<Slider>();
    // The fill has no size of its own and spans just its anchors: full height from the next line,
    // while the slider moves the right anchor to value / 10.
    RectTransform* fill = MakeRect(track, "Fill", {0.0f, 0.0f}, {}, {});
    fill->anchorMax({0.0f, 1.0f});
    slider->fillRect(fill);
    slider->minValue(0.0f);
    slider->maxValue(10.0f);
    slider->wholeNumbers(true);
    std::vector<float> heard;
    slider->onValueChanged().AddListener([&](float v) { heard.push_back(v); });

    Down({440.0f, 960.0f}); // a quarter: 2.5 rounds to 3
    Move({442.0f, 960.0f}); // sliders drag from the first pixel; still 3
    Move({640.0f, 960.0f});
    Move({900.0f, 960.0f}); // past the end: clamped
    Up({900.0f, 960.0f});
    // Positions map as (x - 340) / 400 x 10: 440 gives 2.5 and 442 gives 2.55, both rounding to 3,
    // so 3 is heard once; 640 gives 7.5, rounding to 8.
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 8.0f, 10.0f}));
    EXPECT_EQ(fill->anchorMax(), (Vector2{1.0f, 1.0f}));
    slider->value(-4.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(fill->anchorMax().x, 0.0f);
}

class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage(canvas, "View", {0.0f, 0.0f}, {400.0f, 400.0f}); // y 760..1160
        scroll = view->sceneObject()->AddComponent<ScrollRect>();
        scroll->movementType(ScrollRect::MovementType::Clamped);
        scroll->horizontal(false);
        // Anchor and pivot are both at the top, so y = 0 lines up the two top edges and a positive
        // y scrolls down. The range is 1000 - 400 = 600.
        content = MakeRect(view, "Content", {0.5f, 1.0f}, {}, {400.0f, 1000.0f}, {0.5f, 1.0f});
        // The row covers the content, so the pointer is over it and a drag has to reach the
        // ScrollRect two parents up.
        MakeImage(content, "Row", {0.0f, 0.0f}, {400.0f, 1000.0f});
        scroll->content(content);
    }
    // Moves in two steps, half way and then the full distance, with a frame for each. A drag may
    // end outside the view, as the one by 900 does at y 1860.
    void DragBy(float dy) {
        Down({540.0f, 960.0f});
        Move({540.0f, 960.0f + dy * 0.5f});
        Move({540.0f, 960.0f + dy});
        Up({540.0f, 960.0f + dy});
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DraggingIsClampedToTheContentsEnds) {
    std::vector<float> positions;
    scroll->onValueChanged().AddListener([&](Vector2 p) { positions.push_back(p.y); });
    Runtime::Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    DragBy(-300.0f); // pulling down past the top: nowhere to go
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    DragBy(300.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    // The normalized position runs from 1 at the top to 0 at the bottom: 1 - 300 / 600 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    DragBy(900.0f); // past the bottom end: the content's bottom meets the view's
    EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.0f, 1e-4f);
    EXPECT_EQ(content->anchoredPosition().x, 0.0f) << "the horizontal axis is off";

    scroll->verticalNormalizedPosition(0.25f);
    // The setter inverts that formula: (1 - 0.25) x 600 = 450.
    EXPECT_NEAR(content->anchoredPosition().y, 450.0f, 1e-3f);
    content->anchoredPosition({0.0f, -500.0f}); // set out of bounds by hand
    Runtime::Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "the next layout clamps it back";
}

// Content of 100 in a view of 400 leaves no range to scroll, so both a position set by hand and a
// drag end at y = 0, where the top edges meet.
TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtItsPivotSide) {
    content->sizeDelta({400.0f, 100.0f});
    content->anchoredPosition({0.0f, -50.0f});
    Runtime::Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    DragBy(200.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
}

} // namespace
} // namespace UiTest
