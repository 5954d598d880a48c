/*
 * Checks how UI text breaks into lines and how canvases are flattened into draw commands. The text
 * tests ask a label for its layout directly, so line breaks can be worked out by counting
 * fixed-width characters. The draw list tests build canvases on the fixture's 1080 x 1920 screen,
 * call Canvas::BuildDrawList and compare pixel rectangles, clips and order. Immediate labels last
 * one frame, so they are issued after Runtime::Step and before the build.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ImmediateLabel.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

#include <vector>

namespace UiTest {
namespace {

using Lines = std::vector<std::string>;

// With the fixed-advance measurer a size-10 character is 5 units wide and a line 10 high.
class TextTest : public UiTest {
protected:
    // The canvas reference equals the screen size, so one unit is one pixel here. Each call makes
    // a canvas of its own, which lets a test build several labels.
    Text* MakeText(Vector2 size, std::string text) {
        Canvas* canvas = MakeCanvas();
        Text* label = MakeRect(canvas, "Label", {0.5f, 0.5f}, {}, size)->sceneObject()->AddComponent<Text>();
        label->fontSize(10);
        label->text(std::move(text));
        return label;
    }
};

// A 100-unit line holds 20 characters: "the quick brown fox" takes 19, so "jumps" moves down. Two
// lines use 20 of the 25 units of height and a third would need 30, so "dog" is dropped until
// vertical overflow is allowed.
TEST_F(TextTest, WrapsAtWordsBreaksLongWordsAndTruncatesToTheHeight) {
    Text* label = MakeText({100.0f, 25.0f}, "the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(label->ComputeLayout().lines, (Lines{"the quick brown fox", "jumps over the lazy"}));
    label->verticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(label->ComputeLayout().lines, (Lines{"the quick brown fox", "jumps over the lazy", "dog"}));
    EXPECT_FLOAT_EQ(label->preferredHeight(), 30.0f);

    // A word of 26 letters is cut after 20, and the newline forces a break. The last line is two
    // three-byte characters, which must come through whole. Vertical overflow is still on, so
    // three lines survive in 25 units.
    label->text("abcdefghijklmnopqrstuvwxyz\n\xED\x95\x9C\xEA\xB8\x80");
    EXPECT_EQ(label->ComputeLayout().lines,
              (Lines{"abcdefghijklmnopqrst", "uvwxyz", "\xED\x95\x9C\xEA\xB8\x80"}));
    // The preferred width ignores wrapping: the longest unwrapped line is 26 x 5 = 130, wider than
    // the rectangle.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 130.0f);

    label->horizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->ComputeLayout().lines.front(), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    struct Case {
        Vector2 rect;
        HorizontalWrapMode wrap;
        const char* text;
        int expected;
    };
    // A character is half the font size wide. At size 20 "hello" is 5 x 10 = 50 across, exactly
    // the width of the second and third rectangles; in the third the two words stack to 40 units,
    // well within 100.
    const Case cases[] = {
        {{100.0f, 10.0f}, HorizontalWrapMode::Wrap, "hello", 10},       // one line high
        {{50.0f, 100.0f}, HorizontalWrapMode::Overflow, "hello", 20},   // five characters across
        {{50.0f, 100.0f}, HorizontalWrapMode::Wrap, "hello hello", 20}, // words are not broken to fit
        {{1.0f, 1.0f}, HorizontalWrapMode::Wrap, "hello", 4},           // nothing fits: the minimum
    };
    for (const Case& c : cases) {
        Text* label = MakeText(c.rect, c.text);
        label->horizontalOverflow(c.wrap);
        label->resizeTextForBestFit(true);
        label->resizeTextMinSize(4);
        label->resizeTextMaxSize(40);
        EXPECT_EQ(label->ComputeLayout().fontSize, c.expected)
            << c.text << " in " << c.rect.x << "x" << c.rect.y;
    }
}

TEST_F(UiTest, TheDrawListHoldsQuadsAndLinesInOrderWithClips) {
    SpriteRegistry::Register(SpriteDesc{"Panel", SpriteShape::RoundedBox});
    Canvas* canvas = MakeCanvas({720.0f, 1280.0f}); // 1.5 pixels per unit
    Image* panel = MakeImage(canvas, "Panel", {0.0f, 0.0f}, {200.0f, 100.0f});
    panel->sprite("Panel");
    panel->sceneObject()->AddComponent<RectMask2D>();
    Text* label =
        MakeRect(panel, "Label", {0.5f, 0.5f}, {}, {200.0f, 100.0f})->sceneObject()->AddComponent<Text>();
    label->fontSize(20);
    label->alignment(TextAnchor::LowerRight);
    label->text("one\ntwo");
    Image* hidden = MakeImage(panel, "Hidden", {0.0f, 0.0f}, {10.0f, 10.0f});
    hidden->color(Color::clear()); // transparent: nothing to draw
    MakeImage(canvas, "Top", {0.0f, 0.0f}, {10.0f, 10.0f})->enabled(false);

    DrawList list;
    Canvas::BuildDrawList(list);
    // One quad for the panel and one text command for each of the label's two lines; the
    // transparent and the disabled image add nothing. Asserted because the indexing below relies
    // on it.
    ASSERT_EQ(list.size(), 3u);
    ASSERT_EQ(list.commands()[0].kind, DrawKind::Quad);
    const DrawQuad& quad = list.quads()[0];
    // 200 x 100 units become 300 x 150 pixels around the screen centre (540, 960), so the corner
    // is at 540 - 150 = 390 and 960 - 75 = 885.
    EXPECT_EQ(quad.rect, (Rect{390.0f, 885.0f, 300.0f, 150.0f}));
    EXPECT_EQ(quad.sprite, SpriteRegistry::Find("Panel"));

    ASSERT_EQ(list.texts().size(), 2u);
    const DrawText& first = list.texts()[0];
    const DrawText& second = list.texts()[1];
    EXPECT_EQ(first.text, "one");
    EXPECT_EQ(first.pixelSize, 30);
    EXPECT_EQ(first.align, HorizontalAlign::Right);
    EXPECT_FLOAT_EQ(second.box.y, 885.0f) << "the last line sits on the bottom edge";
    // One 30-pixel line above the last: 885 + 30.
    EXPECT_FLOAT_EQ(first.box.y, 915.0f);
    EXPECT_TRUE(first.clipped);
    // The mask sits on the panel, so its child text is clipped to the panel's own rectangle.
    EXPECT_EQ(first.clip, quad.rect);
    SpriteRegistry::Clear();
}

TEST_F(UiTest, DrawnRectanglesMatchTheirTransformsUnderRotationAndScale) {
    Canvas* canvas = MakeCanvas({720.0f, 1280.0f});
    // The pivot is the middle of the left edge, so the arm turns about that point: (0.25 x 720 +
    // 10, 0.75 x 1280 - 30) = (190, 930) units.
    RectTransform* arm =
        MakeRect(canvas, "Arm", {0.25f, 0.75f}, {10.0f, -30.0f}, {200.0f, 40.0f}, {0.0f, 0.5f});
    arm->transform()->localEulerAngles({0.0f, 0.0f, 90.0f});
    arm->transform()->localScale({2.0f, 1.0f, 1.0f});
    Image* hand = MakeImage(arm, "Hand", {30.0f, 5.0f}, {50.0f, 20.0f});
    DrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.quads().size(), 1u);
    const Rect drawn = list.quads()[0].rect;
    // An overlay canvas has no camera, hence the null. The hand's centre is 130 units along the
    // arm and 5 above it; scaled to (260, 5) and turned to (-5, 260), it lands at (185, 1190)
    // units, or (277.5, 1785) pixels.
    const Rect expected = RectTransformUtility::ScreenRect(*hand->rectTransform(), nullptr);
    EXPECT_NEAR(drawn.x, expected.x, 1e-2f);
    EXPECT_NEAR(drawn.y, expected.y, 1e-2f);
    EXPECT_NEAR(drawn.width, 30.0f, 1e-2f) << "20 units high, turned a quarter: 20 x 1.5 pixels across";
    EXPECT_NEAR(drawn.height, 150.0f, 1e-2f) << "50 units wide, doubled and turned: 100 x 1.5 pixels up";
}

TEST_F(UiTest, OverlaysDrawAfterCameraCanvasesAndImmediateLabelsLast) {
    auto* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
    camera->transform()->position({0.0f, 0.0f, -10.0f});
    Canvas* overlay = MakeCanvas();
    MakeImage(overlay, "Hud", {0.0f, 0.0f}, {10.0f, 10.0f})->color(Color::red());
    Canvas* world = MakeCanvas();
    world->renderMode(RenderMode::ScreenSpaceCamera);
    world->worldCamera(camera);
    // The high order must not lift this canvas over the overlay: the render mode decides before
    // the sorting order does.
    world->sortingOrder(100);
    MakeImage(world, "Field", {0.0f, 0.0f}, {10.0f, 10.0f})->color(Color::green());

    Runtime::Step();
    ImmediateLabel::Draw("60 fps", {4.0f, 4.0f}, 20, Color::yellow());
    DrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.quads().size(), 2u);
    EXPECT_EQ(list.quads()[0].color, Color::green());
    EXPECT_EQ(list.quads()[1].color, Color::red());
    ASSERT_EQ(list.commands().back().kind, DrawKind::Text);
    EXPECT_EQ(list.texts().back().text, "60 fps");
    // Six characters of 10 pixels at size 20, with no canvas scale applied.
    EXPECT_EQ(list.texts().back().box, (Rect{4.0f, 4.0f, 60.0f, 20.0f}));

    Runtime::Step(); // a label lasts one frame
    // The same list is passed again, so this also shows that a build replaces the earlier
    // contents.
    Canvas::BuildDrawList(list);
    EXPECT_TRUE(list.texts().empty());
}

TEST_F(UiTest, APopupOverlaySortedHighEnoughDrawsOverTheImmediateLabels) {
    Canvas* screen = MakeCanvas();
    MakeImage(screen, "Lobby", {0.0f, 0.0f}, {10.0f, 10.0f})->color(Color::red());
    Canvas* popups = MakeCanvas();
    popups->sortingOrder(Canvas::kAboveImmediateLabels);
    MakeImage(popups, "Backdrop", {0.0f, 0.0f}, {10.0f, 10.0f})->color(Color::green());

    Runtime::Step();
    ImmediateLabel::Draw("ZIBBER", {4.0f, 4.0f}, 20, Color::yellow());
    DrawList list;
    Canvas::BuildDrawList(list);
    const std::vector<DrawCommand>& order = list.commands();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].kind, DrawKind::Quad);
    EXPECT_EQ(order[1].kind, DrawKind::Text) << "the screen's text over the screen";
    EXPECT_EQ(order[2].kind, DrawKind::Quad);
    // A command's index points into the array for its kind: the third command is the second quad.
    EXPECT_EQ(list.quads()[order[2].index].color, Color::green()) << "and the popup over both";
}

} // namespace
} // namespace UiTest
