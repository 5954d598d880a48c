/*
 * Feeds sizes, orientation reports, safe areas and DPI values into Screen, as a platform layer
 * would, and checks what it then reports. Screen keeps one state for the whole process, so the
 * fixture resets it before and after each test. Within a test the calls build on each other: the
 * size decides which orientations fit and which part of a safe area survives.
 */
#include "engine/device/Screen.h"

#include <gtest/gtest.h>

namespace {

using Engine::Rect;
using Engine::Screen;
using Engine::ScreenOrientation;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, OrientationFollowsTheShapeButKeepsAReportedFlavour) {
    struct Step {
        int width, height;
        ScreenOrientation reported; // UNKNOWN: no sensor report in this step
        ScreenOrientation expected;
    };
    // The rows run in order on the same state, so moving one changes what the next should give.
    // LANDSCAPE_RIGHT survives the wider size in the fourth row, but is forgotten once the screen
    // turns to portrait: the last row is back at LANDSCAPE_LEFT.
    const Step steps[] = {
        {1080, 1920, ScreenOrientation::UNKNOWN, ScreenOrientation::PORTRAIT},
        {1920, 1080, ScreenOrientation::UNKNOWN, ScreenOrientation::LANDSCAPE_LEFT},
        {1920, 1080, ScreenOrientation::LANDSCAPE_RIGHT, ScreenOrientation::LANDSCAPE_RIGHT},
        {2400, 1080, ScreenOrientation::UNKNOWN, ScreenOrientation::LANDSCAPE_RIGHT}, // still landscape
        {1080, 2400, ScreenOrientation::UNKNOWN, ScreenOrientation::PORTRAIT},
        {1080, 2400, ScreenOrientation::PORTRAIT_UPSIDE_DOWN, ScreenOrientation::PORTRAIT_UPSIDE_DOWN},
        {1000, 1000, ScreenOrientation::UNKNOWN,
         ScreenOrientation::PORTRAIT_UPSIDE_DOWN}, // square is portrait
        {1001, 1000, ScreenOrientation::UNKNOWN, ScreenOrientation::LANDSCAPE_LEFT},
    };
    for (const Step& step : steps) {
        // The size goes first, so that a report is judged against the new shape. An UNKNOWN report
        // must leave the orientation as it is.
        Screen::SetResolution(step.width, step.height);
        Screen::SetOrientation(step.reported);
        EXPECT_EQ(Screen::orientation(), step.expected) << step.width << "x" << step.height;
        EXPECT_EQ(Screen::width(), step.width);
        EXPECT_EQ(Screen::height(), step.height);
    }
}

TEST_F(ScreenTest, SafeAreaIsClippedAndResetByANewSize) {
    Screen::SetResolution(1080, 2280);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2280}));
    // The origin is at the bottom left, so a cut-out at the top shortens the height and leaves y
    // at 0.
    Screen::SetSafeArea({0, 0, 1080, 2200}); // an 80-pixel cut-out at the top
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2200}));
    Screen::SetResolution(1080, 2280);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2200})) << "an unchanged size keeps the insets";
    // Clipped edge by edge: x runs from -10 to 1990 and is cut to 0 to 1080, y runs from 100 to
    // 3100 and is cut to 100 to 2280, which leaves a height of 2180.
    Screen::SetSafeArea({-10, 100, 2000, 3000});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 1080, 2180}));
    Screen::SetResolution(2280, 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2280, 1080}));
}

TEST_F(ScreenTest, TopLeftPointsFlipAgainstTheHeightAndBadValuesAreClamped) {
    Screen::SetResolution(800, 600);
    // The flipped y is height minus y, so the top edge 0 becomes 600.
    EXPECT_EQ(Screen::FromTopLeft({10.0f, 0.0f}), Engine::Vector2(10.0f, 600.0f));
    EXPECT_EQ(Screen::FromTopLeft({10.0f, 600.0f}), Engine::Vector2(10.0f, 0.0f));
    Screen::SetResolution(-5, 300);
    EXPECT_EQ(Screen::width(), 0);
    Screen::SetDpi(-1.0f);
    EXPECT_EQ(Screen::dpi(), 0.0f);
    Screen::SetDpi(401.0f);
    EXPECT_EQ(Screen::dpi(), 401.0f);
    Screen::fullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
}

} // namespace
