#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace UiTest {
namespace {

void ExpectNear(Vector3 got, Vector3 expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
}

TEST(CanvasScalerTest, ScaleFactorFollowsTheMatchOnALogarithmicScale) {
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float expected;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    const Case cases[] = {
        {Mode::MatchWidthOrHeight, 0.0f, {1080, 1920}, 1.5f},
        {Mode::MatchWidthOrHeight, 1.0f, {1080, 2400}, 1.875f},
        {Mode::MatchWidthOrHeight, 0.0f, {1536, 2048}, 1536.0f / 720.0f},
        // Halfway on the logarithmic scale: the geometric mean of the two ratios.
        {Mode::MatchWidthOrHeight, 0.5f, {1536, 2048}, std::sqrt(1536.0f / 720.0f * 2048.0f / 1280.0f)},
        {Mode::Expand, 0.0f, {1536, 2048}, 1.6f},
        {Mode::Shrink, 0.0f, {1536, 2048}, 1536.0f / 720.0f},
        {Mode::MatchWidthOrHeight, 0.0f, {0, 0}, 1.0f}, // no screen yet
    };
    CanvasScaler scaler;
    scaler.uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.referenceResolution({720.0f, 1280.0f});
    for (const Case& c : cases) {
        scaler.screenMatchMode(c.mode);
        scaler.matchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    scaler.uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.scaleFactor(-2.0f); // refused
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 1920}), 1.0f);
}

TEST_F(UiTest, AnchorsAndPivotPlaceRectanglesUnderAScaledCanvas) {
    Canvas* canvas = MakeCanvas({720.0f, 1280.0f}); // 1080 x 1920 screen: 1.5 pixels per unit
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    EXPECT_EQ(canvas->rectTransform()->rect(), (Rect{-360.0f, -640.0f, 720.0f, 1280.0f}));

    // Top-right corner, pivot on its own top-right: 10 units in and 20 down from the corner.
    RectTransform* badge =
        MakeRect(canvas, "Badge", {1.0f, 1.0f}, {-10.0f, -20.0f}, {100.0f, 50.0f}, {1.0f, 1.0f});
    auto corners = badge->GetWorldCorners();
    ExpectNear(corners[0], {610.0f * 1.5f, 1210.0f * 1.5f, 0}, "badge bottom-left");
    ExpectNear(corners[2], {710.0f * 1.5f, 1260.0f * 1.5f, 0}, "badge top-right");

    // Stretched across the bottom with offsets: 20 units margin left and right, 100 high.
    RectTransform* bar = MakeRect(canvas, "Bar", {0.0f, 0.0f}, {}, {}, {0.5f, 0.0f});
    bar->anchorMax({1.0f, 0.0f});
    bar->offsetMin({20.0f, 0.0f});
    bar->offsetMax({-20.0f, 100.0f});
    EXPECT_EQ(bar->rect().size(), (Vector2{680.0f, 100.0f}));
    corners = bar->GetWorldCorners();
    ExpectNear(corners[0], {30.0f, 0.0f, 0}, "bar bottom-left");
    ExpectNear(corners[2], {1050.0f, 150.0f, 0}, "bar top-right");

    // A child of the bar, anchored at the bar's centre with a bottom-left pivot.
    RectTransform* knob = MakeRect(bar, "Knob", {0.5f, 0.5f}, {5.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 0.0f});
    ExpectNear(knob->GetWorldCorners()[0], {(360.0f + 5.0f) * 1.5f, 50.0f * 1.5f, 0}, "knob bottom-left");

    // Moving the transform by hand moves the anchored position with it.
    knob->transform()->localPosition(knob->transform()->localPosition() + Vector3{7.0f, 3.0f, 0.0f});
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{12.0f, 3.0f}));

    // A new screen size lays everything out again at the next update.
    Screen::SetResolution(720, 1280);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectNear(badge->GetWorldCorners()[2], {710.0f, 1260.0f, 0}, "badge after resize");
}

TEST_F(UiTest, MovingToAnotherParentKeepsTheWorldPlaceOrTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas({720.0f, 1280.0f});
    RectTransform* left = MakeRect(canvas, "Left", {0.0f, 0.5f}, {100.0f, 0.0f}, {200.0f, 200.0f});
    RectTransform* right = MakeRect(canvas, "Right", {1.0f, 0.5f}, {-100.0f, 50.0f}, {300.0f, 100.0f});
    RectTransform* item = MakeRect(left, "Item", {0.0f, 0.0f}, {30.0f, 40.0f}, {20.0f, 20.0f});
    Canvas::ForceUpdateCanvases(); // world places are those of a laid-out canvas
    const Vector3 before = item->GetWorldCorners()[0];

    item->transform()->SetParent(right->transform(), true);
    ExpectNear(item->GetWorldCorners()[0], before, "world place kept");
    // The item's pivot is at (30, 580) on the canvas; Right's lower-left anchor at (470, 640).
    EXPECT_NEAR(item->anchoredPosition().x, -440.0f, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -60.0f, 1e-3f);

    item->anchoredPosition({30.0f, 40.0f});
    item->transform()->SetParent(left->transform(), false);
    EXPECT_EQ(item->anchoredPosition(), (Vector2{30.0f, 40.0f})) << "local placement kept";
    ExpectNear(item->GetWorldCorners()[0], before, "back where it started");
}

TEST_F(UiTest, ScreenPointsConvertToLocalPointsThroughTheCanvasCamera) {
    Canvas* overlay = MakeCanvas({720.0f, 1280.0f});
    RectTransform* pad = MakeRect(overlay, "Pad", {0.0f, 0.0f}, {200.0f, 200.0f}, {200.0f, 200.0f});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*pad, {330.0f, 270.0f}, nullptr, local));
    EXPECT_NEAR(local.x, 20.0f, 1e-3f); // (330 / 1.5) - 200
    EXPECT_NEAR(local.y, -20.0f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*pad, {330.0f, 270.0f}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*pad, {500.0f, 270.0f}, nullptr));

    // A screen-space camera canvas fills its camera's view.
    SceneObject* eye = SceneObject::Create("UiCamera");
    eye->transform()->position({3.0f, 4.0f, -10.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographicSize(8.0f);
    Canvas* world = MakeCanvas({1080.0f, 1920.0f});
    world->renderMode(RenderMode::ScreenSpaceCamera);
    world->worldCamera(camera);
    RectTransform* button = MakeRect(world, "Button", {0.5f, 0.5f}, {100.0f, 0.0f}, {200.0f, 100.0f});
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*button, {640.0f, 960.0f}, camera, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
    const Rect onScreen = RectTransformUtility::ScreenRect(*button, camera);
    EXPECT_NEAR(onScreen.x, 540.0f, 1e-2f);
    EXPECT_NEAR(onScreen.width, 200.0f, 1e-2f);

    // Seen edge-on, the rectangle's plane has no point under the screen point.
    world->renderMode(RenderMode::WorldSpace);
    world->transform()->rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    local = {-1.0f, -1.0f};
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*button, {640.0f, 960.0f}, camera, local));
    EXPECT_EQ(local, (Vector2{-1.0f, -1.0f}));
}

} // namespace
} // namespace UiTest
