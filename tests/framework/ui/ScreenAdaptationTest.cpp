/*
 * Checks how the interface adapts to the size, the shape and the safe area of the screen. Resize
 * changes the simulated screen and sends the dimension change through an event manager object,
 * after which the components under test adjust anchors, scaler settings or a camera viewport. A
 * first frame is stepped to let new components start; several tests then expect later changes to
 * act at once, without another frame. Screen state is global, so it is reset before and after each
 * test. Rectangles are measured from the bottom left.
 */
#include "support/WorldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UICanvasSafeArea.h"
#include "framework/ui/UICanvasScaler.h"
#include "framework/ui/UIEventManager.h"
#include "framework/ui/UIRectTransform.h"
#include "framework/ui/UIWideScreenScaler.h"
#include "framework/ui/UIWorldSpaceCameraScaler.h"

#include <cmath>
#include <optional>

namespace {

using Engine::Rect;
using Engine::Runtime;
using Engine::SceneObject;
using Engine::Screen;
using Engine::ScreenOrientation;
using Engine::Vector2;
using Engine::UI::RectTransform;
using Tolvan::UICanvasSafeArea;

class ScreenAdaptation : public TestSupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Screen settings are shared by the whole program, so values left by an earlier test are
        // cleared before any component reads them.
        Screen::Reset();
        m_events = SceneObject::Create("EventManager");
        m_events->AddComponent<Tolvan::UIEventManager>()->m_bFullScreen = false;
    }
    void TearDown() override {
        // The world goes first, so its objects do not see the screen being reset beneath them.
        WorldFixture::TearDown();
        Screen::Reset();
    }
    // A new screen size (and safe area), published as the canvas would announce it.
    void Resize(int width, int height, std::optional<Rect> safe = std::nullopt) {
        // The resolution is set before the safe area, which is given in pixels of the new size.
        // Without a safe area argument, none is set here.
        Screen::SetResolution(width, height);
        if (safe)
            Screen::SetSafeArea(*safe);
        m_events->SendRectTransformDimensionsChange();
    }
    RectTransform* Panel() {
        return Engine::UI::CreateUIObject("Panel")->GetComponent<RectTransform>();
    }
    // Makes the component on an object of its own and hands it the panel. Step a frame afterwards,
    // so that it starts with the panel in its list.
    template <class T = UICanvasSafeArea> T* SafeArea(RectTransform* panel) {
        auto* area = SceneObject::Create("SafeArea")->AddComponent<T>();
        area->m_arrRectTransforms.push_back(panel);
        return area;
    }
    SceneObject* m_events = nullptr;
};

// Whether two points agree within a ten-thousandth.
::testing::AssertionResult Near2(Vector2 actual, float x, float y) {
    // Both coordinates have to be within the limit; on failure the two points are printed.
    if (std::abs(actual.x - x) < 1e-4f && std::abs(actual.y - y) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(ScreenAdaptation, ATopCutOutPullsThePanelsDownAndAPortraitBorderLiftsTheirBottom) {
    Resize(1080, 2280, Rect{0, 0, 1080, 2200});
    RectTransform* panel = Panel();
    UICanvasSafeArea* area = SafeArea(panel);
    // A border uses the four fields of a rectangle as sides: x is left, y is bottom and width is
    // right. Without the pixel flag they are shares of the screen, so 0.1 lifts the bottom by a
    // tenth.
    area->m_borderPortrait = Rect{0.0f, 0.1f, 0.0f, 0.0f};
    Runtime::Step();
    EXPECT_TRUE(Near2(panel->anchorMin(), 0.0f, 0.1f));
    // The safe area ends 80 pixels below the top, so the upper anchor is 2200 / 2280, about 0.965.
    EXPECT_TRUE(Near2(panel->anchorMax(), 1.0f, 2200.0f / 2280.0f));

    // A border in pixels on the other orientation, applied once the screen turns.
    area->m_bPixel = true;
    area->m_borderLandscape = Rect{0.0f, 0.0f, 228.0f, 0.0f}; // the right side, a tenth of 2280
    Resize(2280, 1080, Rect{80, 0, 2200, 1080});               // the cut-out now on the left
    EXPECT_TRUE(Near2(panel->anchorMin(), 80.0f / 2280.0f, 0.0f));
    // The safe area reaches the right edge, 80 + 2200 = 2280, which gives 1. The border takes off
    // 228 / 2280 = 0.1 and leaves 0.9. The portrait border no longer counts, so the lower anchor
    // is back at 0.
    EXPECT_TRUE(Near2(panel->anchorMax(), 0.9f, 1.0f));
}

TEST_F(ScreenAdaptation, CutOutsOnEachSideInBothOrientations) {
    struct Case {
        int width, height;
        Rect safe;
        Vector2 min, max;
    };
    // Anchors are the edges of the safe area divided by the screen size. In the last case the
    // right edge is (50 + 900) / 1000 = 0.95 and the top edge is (100 + 1700) / 2000 = 0.9.
    const Case cases[] = {
        {1000, 2000, {0, 0, 1000, 1900}, {0, 0}, {1, 0.95f}},        // portrait, top
        {1000, 2000, {0, 100, 1000, 1900}, {0, 0.05f}, {1, 1}},      // portrait, bottom
        {2000, 1000, {100, 0, 1900, 1000}, {0.05f, 0}, {1, 1}},      // landscape, left
        {2000, 1000, {0, 0, 1900, 1000}, {0, 0}, {0.95f, 1}},        // landscape, right
        {1000, 2000, {50, 100, 900, 1700}, {0.05f, 0.05f}, {0.95f, 0.9f}}, // every side
    };
    for (const Case& c : cases) {
        // Each case gets a new world and a reset screen, so the event manager is made again;
        // Resize sends through m_events and needs the new one.
        Fresh();
        Screen::Reset();
        m_events = SceneObject::Create("EventManager");
        m_events->AddComponent<Tolvan::UIEventManager>()->m_bFullScreen = false;
        Resize(c.width, c.height, c.safe);
        RectTransform* panel = Panel();
        SafeArea(panel);
        Runtime::Step();
        EXPECT_TRUE(Near2(panel->anchorMin(), c.min.x, c.min.y)) << c.width << "x" << c.height;
        EXPECT_TRUE(Near2(panel->anchorMax(), c.max.x, c.max.y)) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenAdaptation, OnlyPortraitAndLandscapeLeftHaveABorder) {
    Resize(1000, 2000);
    RectTransform* panel = Panel();
    UICanvasSafeArea* area = SafeArea(panel);
    area->m_borderPortrait = Rect{0.0f, 0.1f, 0.0f, 0.0f};
    area->m_borderLandscape = Rect{0.1f, 0.0f, 0.0f, 0.0f};
    for (ScreenOrientation orientation : {ScreenOrientation::LANDSCAPE_RIGHT, ScreenOrientation::PORTRAIT_UPSIDE_DOWN,
                                          ScreenOrientation::UNKNOWN}) {
        // ApplyBorder changes the two corners in place. They start as the whole screen, so any
        // border applied by mistake would move them.
        Vector2 min = Vector2::zero();
        Vector2 max = Vector2::one();
        area->ApplyBorder(orientation, min, max);
        EXPECT_TRUE(Near2(min, 0.0f, 0.0f));
        EXPECT_TRUE(Near2(max, 1.0f, 1.0f));
    }
}

TEST_F(ScreenAdaptation, CutOutInsetsLargerThanTheScreenLeaveTheWholeScreenNotNothing) {
    Resize(1000, 2000);
    // The first inset is taken from the top: 2500 is more than the height of 2000 and would leave
    // a negative height, so the whole screen is used instead.
    UICanvasSafeArea::cutoutBridge() = [] {
        return std::optional<UICanvasSafeArea::CutoutInsets>(UICanvasSafeArea::CutoutInsets{2500.0f, 0.0f, 0.0f, 0.0f});
    };
    RectTransform* panel = Panel();
    SafeArea(panel);
    Runtime::Step();
    EXPECT_TRUE(Near2(panel->anchorMin(), 0.0f, 0.0f));
    EXPECT_TRUE(Near2(panel->anchorMax(), 1.0f, 1.0f));

    // Insets of a bridge, negative ones taken as 0.
    UICanvasSafeArea::cutoutBridge() = [] {
        return std::optional<UICanvasSafeArea::CutoutInsets>(UICanvasSafeArea::CutoutInsets{100.0f, -5.0f, 0.0f, 0.0f});
    };
    // The top inset of 100 leaves 2000 - 100 = 1900. The -5 counts as 0 and does not push the area
    // past an edge.
    EXPECT_EQ(UICanvasSafeArea::GetSafeArea(), (Rect{0.0f, 0.0f, 1000.0f, 1900.0f}));
}

TEST_F(ScreenAdaptation, TheBannerAreaWithBorderOnlyIgnoresTheCutOutAndTakesANewBorderAtOnce) {
    Resize(1000, 2000, Rect{0, 0, 1000, 1900});
    RectTransform* panel = Panel();
    auto* banner = SafeArea<Tolvan::UICanvasSafeBannerArea>(panel);
    banner->m_bUseBorderOnly = true;
    Runtime::Step();
    // With the cut-out taken into account, the upper anchor would be 1900 / 2000 = 0.95.
    EXPECT_TRUE(Near2(panel->anchorMax(), 1.0f, 1.0f));
    // The first rectangle is the portrait border, the one that counts at this size. The panel
    // moves without another frame.
    banner->SetBorders(Rect{0.0f, 0.08f, 0.0f, 0.0f}, Rect{});
    EXPECT_TRUE(Near2(panel->anchorMin(), 0.0f, 0.08f));
}

TEST_F(ScreenAdaptation, TheScalerMatchesWidthOrHeightByAspectRatio) {
    SceneObject* canvas = Engine::UI::CreateUIObject("Canvas");
    auto* engineScaler = canvas->AddComponent<Engine::UI::CanvasScaler>();
    engineScaler->referenceResolution({720.0f, 1280.0f});
    // Starts halfway, so a result of 0 or 1 has to come from the component under test.
    engineScaler->matchWidthOrHeight(0.5f);
    canvas->AddComponent<Tolvan::UICanvasScaler>();
    struct Case {
        int width, height;
        float match;
    };
    // The design's width to height is 720 / 1280 = 0.5625. The first screen has the same ratio and
    // the second, at 0.45, is narrower, so both match the width (0). The third, at 0.75, is wider
    // and matches the height (1).
    for (const Case& c : {Case{1080, 1920, 0.0f}, Case{1080, 2400, 0.0f}, Case{1536, 2048, 1.0f}}) {
        Resize(c.width, c.height);
        Runtime::Step();
        EXPECT_EQ(engineScaler->matchWidthOrHeight(), c.match) << c.width << "x" << c.height;
    }
    // Still at 1536x2048, which matches the height, so the factor is design height over screen
    // height: 0.625.
    EXPECT_FLOAT_EQ(Tolvan::UICanvasScaler::GetAspectRatioMultiplier(), 1280.0f / 2048.0f);
}

TEST_F(ScreenAdaptation, TheWorldSpaceCameraIsLetterboxedToTheDesign) {
    struct Case {
        int width, height;
        Rect viewport;
    };
    // The expected views have a 16:9 shape. A width of 2400 needs only 1920 of it, a share of 0.8
    // with 0.1 left on each side. At 1440x1080 the height needed is 810, a share of 0.75 with
    // 0.125 above and below.
    const Case cases[] = {{1920, 1080, {0, 0, 1, 1}}, {2400, 1080, {0.1f, 0, 0.8f, 1}}, {1440, 1080, {0, 0.125f, 1, 0.75f}}};
    auto* camera = SceneObject::Create("UICamera")->AddComponent<Engine::Camera>();
    camera->sceneObject()->AddComponent<Tolvan::UIWorldSpaceCameraScaler>();
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        Runtime::Step();
        const Rect viewport = camera->rect();
        EXPECT_NEAR(viewport.x, c.viewport.x, 1e-5f) << c.width;
        EXPECT_NEAR(viewport.y, c.viewport.y, 1e-5f) << c.width;
        EXPECT_NEAR(viewport.width, c.viewport.width, 1e-5f) << c.width;
        EXPECT_NEAR(viewport.height, c.viewport.height, 1e-5f) << c.width;
    }
}

TEST_F(ScreenAdaptation, TurningTheScreenIsAnOrientationChangeNotAResolutionChange) {
    Resize(1080, 1920);
    int turned = 0;
    int resized = 0;
    Tolvan::UIWideScreenScaler::onChangedOrientation().Add(Tolvan::EventEx::On<>([&turned] { ++turned; }));
    Tolvan::UIWideScreenScaler::onChangedResolution().Add(Tolvan::EventEx::On<>([&resized] { ++resized; }));
    SceneObject* object = SceneObject::Create("Wide");
    auto* engineScaler = object->AddComponent<Engine::UI::CanvasScaler>();
    auto* wide = object->AddComponent<Tolvan::UIWideScreenScaler>();
    wide->m_arrCanvasScaler.push_back(engineScaler);
    Runtime::Step();
    EXPECT_EQ(engineScaler->matchWidthOrHeight(), 0.25f);
    // The counters are cleared after the first frame, so events raised while starting up do not
    // count.
    turned = resized = 0;

    Resize(1920, 1080);
    // Resize notifies the event manager's object only, so the object with the wide-screen scaler
    // is told separately.
    object->SendRectTransformDimensionsChange();
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(resized, 0);
    // A different size and not the old one with its sides swapped, so it counts as a new
    // resolution.
    Resize(1000, 1000);
    object->SendRectTransformDimensionsChange();
    EXPECT_EQ(resized, 1);
}

TEST_F(ScreenAdaptation, ThePanelSwapsItsLayoutWhenTheScreenTurnsAndBack) {
    Resize(1920, 1080);
    RectTransform* rect = Panel();
    // With no extra size the edges lie on the anchors, which is the zero offset expected at the
    // end.
    rect->sizeDelta({0.0f, 0.0f});
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({0.3f, 1.0f});
    auto* swap = rect->sceneObject()->AddComponent<Tolvan::UIRectTransform>();
    Tolvan::TransformSetting portrait;
    portrait.m_orientation = ScreenOrientation::PORTRAIT;
    portrait.m_anchorMin = {0.0f, 0.0f};
    portrait.m_anchorMax = {1.0f, 0.4f};
    portrait.m_offsetMin = {10.0f, 10.0f};
    portrait.m_offsetMax = {-10.0f, 0.0f};
    // Only a portrait layout is added. The landscape one has to be remembered from the scene by
    // the component itself.
    swap->m_arrSettings.push_back(portrait);
    Runtime::Step();
    // The screen starts in landscape, so the first frame leaves the scene layout as it is.
    EXPECT_TRUE(Near2(rect->anchorMax(), 0.3f, 1.0f));

    Resize(1080, 1920);
    EXPECT_TRUE(Near2(rect->anchorMax(), 1.0f, 0.4f));
    // Offsets are pixels from the anchors: 10 in from the left and bottom, and -10, which is
    // inwards, from the right.
    EXPECT_TRUE(Near2(rect->offsetMin(), 10.0f, 10.0f));
    EXPECT_TRUE(Near2(rect->offsetMax(), -10.0f, 0.0f));

    Resize(1920, 1080);
    EXPECT_TRUE(Near2(rect->anchorMax(), 0.3f, 1.0f));
    EXPECT_TRUE(Near2(rect->offsetMin(), 0.0f, 0.0f)) << "the scene layout is back";
}

} // namespace
