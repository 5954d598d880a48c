/*
 * Drives an on-screen stick with hand-made touches and checks the deflection it reports, where the
 * base and knob end up, and what the hero receives. One fixture template builds the area, base and
 * knob and steps the runtime once so the pad can measure itself; it serves both the plain pad and
 * the controller variant. Each test then feeds pointer calls in screen pixels straight to the pad
 * and reads the results back, with no frame stepped between a touch and its check.
 */
#include "framework/ui/VirtualPad.h"
#include "game/hero/Player.h"
#include "game/controllers/UIControllerVirtualPad.h"

#include "ControllerFixture.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

// A 400 x 400 touch area covering screen pixels 0..400 (overlay: world units are pixels), a
// 100 x 100 base centred in it at (200, 200) and a 30 x 30 knob inside the base.
template <class Pad> class PadFixture : public ControllerTestSupport::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        Engine::SceneObject* area = Engine::UI::CreateUIObject("Pad");
        area->GetComponent<RectTransform>()->sizeDelta({400.0f, 400.0f});
        area->GetComponent<RectTransform>()->anchoredPosition({200.0f, 200.0f});
        Engine::SceneObject* base = Engine::UI::CreateUIObject("Base", area->transform());
        base->GetComponent<RectTransform>()->sizeDelta({100.0f, 100.0f});
        Engine::SceneObject* knob = Engine::UI::CreateUIObject("Knob", base->transform());
        knob->GetComponent<RectTransform>()->sizeDelta({30.0f, 30.0f});
        // The rects are assigned before the first step because that step measures the base; a drag
        // before it would have no size to divide by.
        pad = area->AddComponent<Pad>();
        pad->m_tranStickRange = base->GetComponent<RectTransform>();
        pad->m_tranStick = knob->GetComponent<RectTransform>();
        Engine::Runtime::Step(); // measures the base; the touch area falls back to the pad's own
    }

    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the rect's
    // pivot is.
    static Vector3 Centre(RectTransform* rect) {
        const auto corners = rect->GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    Vector3 BaseCentre() const { return Centre(pad->m_tranStickRange.Get()); }
    Vector3 KnobCentre() const { return Centre(pad->m_tranStick.Get()); }

    Pad* pad = nullptr;
};

using VirtualPadTest = PadFixture<Tolvan::VirtualPad>;

TEST_F(VirtualPadTest, DragIsReadAgainstTheBaseAndTheKnobSitsAtAThirdOfItAtFullDeflection) {
    ASSERT_EQ(pad->m_vecStickRangeSize, Vector2(100.0f, 100.0f));
    ASSERT_TRUE(pad->m_tranTouchArea);
    struct Case {
        Vector2 touch;
        Vector3 input;
    };
    // Deflection is the offset from the base's centre divided by half its size. At (200, 175) that
    // is -25 / 50 = -0.5; at (400, 400) it is (4, 4), which clamping shortens to (0.7071, 0.7071).
    const std::vector<Case> cases{
        {{250.0f, 200.0f}, {1.0f, 0.0f, 0.0f}},               // the base's right edge
        {{200.0f, 175.0f}, {0.0f, -0.5f, 0.0f}},              // half way down
        {{400.0f, 400.0f}, {0.70710678f, 0.70710678f, 0.0f}}, // beyond the base: clamped to length 1
    };
    for (const Case& c : cases) {
        pad->OnDrag(c.touch, nullptr);
        EXPECT_NEAR(pad->input().x, c.input.x, 1e-4f) << c.touch.x << "," << c.touch.y;
        EXPECT_NEAR(pad->input().y, c.input.y, 1e-4f) << c.touch.x << "," << c.touch.y;
        EXPECT_EQ(pad->input().z, 0.0f);
        const Vector3 knob = KnobCentre() - BaseCentre();
        // The knob travels a third of the base's 100 pixel width at full input: 33.3 pixels for 1,
        // 16.7 for 0.5.
        EXPECT_NEAR(knob.x, 100.0f / 3.0f * c.input.x, 1e-3f);
        EXPECT_NEAR(knob.y, 100.0f / 3.0f * c.input.y, 1e-3f);
    }
    pad->OnPointerUp();
    EXPECT_EQ(pad->input(), Vector3::zero());
    EXPECT_NEAR((KnobCentre() - BaseCentre()).magnitude(), 0.0f, 1e-3f);
}

TEST_F(VirtualPadTest, ATouchCanRecentreTheBaseAndADistantFingerDrawsItAlong) {
    pad->m_bSetCenterOnTouch = true;
    pad->OnPointerDown({300.0f, 250.0f}, nullptr);
    EXPECT_NEAR(BaseCentre().x, 300.0f, 1e-3f);
    EXPECT_NEAR(BaseCentre().y, 250.0f, 1e-3f);
    EXPECT_NEAR(pad->input().magnitude(), 0.0f, 1e-4f) << "a touch on the new centre is no deflection";

    // The distance is set only after the touch, so the recentring above is checked on its own
    // before the trailing starts.
    pad->m_fStickDistance = 50.0f;
    pad->OnDrag({300.0f, 100.0f}, nullptr); // 150 below the centre: the base trails to 50 above it
    EXPECT_NEAR(BaseCentre().x, 300.0f, 1e-3f);
    EXPECT_NEAR(BaseCentre().y, 150.0f, 1e-3f);
    EXPECT_NEAR(pad->input().y, -1.0f, 1e-4f);
    // The finger is now 30 below the base's centre at 150, less than the allowed 50, so nothing
    // pulls the base.
    pad->OnDrag({300.0f, 120.0f}, nullptr); // back within reach: the base stays
    EXPECT_NEAR(BaseCentre().y, 150.0f, 1e-3f);
}

TEST_F(VirtualPadTest, AMissingOrEmptyBaseLeavesTheInputAsItWas) {
    pad->OnDrag({250.0f, 200.0f}, nullptr);
    pad->m_vecStickRangeSize = Vector2::zero(); // no input scale
    // With a size, this touch would give (0, 1). The x of 1 from the first drag must survive
    // instead.
    pad->OnDrag({200.0f, 250.0f}, nullptr);
    EXPECT_NEAR(pad->input().x, 1.0f, 1e-4f);
    Engine::Destroy(pad->m_tranStickRange->sceneObject());
    // The step lets the destruction take effect, so the next touch asks for recentring on a base
    // that is gone.
    Engine::Runtime::Step();
    pad->m_bSetCenterOnTouch = true;
    pad->OnPointerDown({200.0f, 250.0f}, nullptr);
    EXPECT_NEAR(pad->input().x, 1.0f, 1e-4f);
    pad->OnPointerUp(); // the knob went with the base: only the input resets
    EXPECT_EQ(pad->input(), Vector3::zero());
}

class ControllerPadTest : public PadFixture<Zibber::UIControllerVirtualPad> {
protected:
    void SetUp() override {
        PadFixture::SetUp();
        // The hero is created after the pad has already been stepped once and is not handed to it,
        // so the pad has to find the hero by itself.
        hero = Engine::SceneObject::Create("Hero")->AddComponent<Zibber::Player>();
        Engine::Runtime::Step();
    }
    Zibber::Player* hero = nullptr;
};

TEST_F(ControllerPadTest, DeadZoneCentresTheKnobAndStopsTheHero) {
    pad->m_fMinDistance = 0.2f;
    // A full deflection comes first, so the zero direction checked later is a real change and not
    // the starting value.
    pad->OnDrag({250.0f, 200.0f}, nullptr);
    ASSERT_NEAR(hero->dirForward().x, 1.0f, 1e-5f);
    // 7.5 / 50 = 0.15 lies under the minimum of 0.2, so input, knob and hero direction all drop to
    // zero together.
    pad->OnDrag({207.5f, 200.0f}, nullptr); // deflection 0.15
    EXPECT_EQ(hero->dirForward(), Vector3::zero());
    EXPECT_EQ(pad->input(), Vector3::zero());
    EXPECT_NEAR((KnobCentre() - BaseCentre()).magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(hero->inputSpeed(), 1.0f) << "the speed factor is only set with m_bUseSpeed";
}

TEST_F(ControllerPadTest, WithSpeedTheDeflectionScalesTheHeroAndAReleaseStopsIt) {
    pad->m_bUseSpeed = true;
    struct Case {
        Vector2 touch;
        Vector3 direction;
        float speed;
    };
    const std::vector<Case> cases{
        {{200.0f, 225.0f}, {0.0f, 1.0f, 0.0f}, 0.5f}, // half deflection: half speed, unit direction
        {{300.0f, 200.0f}, {1.0f, 0.0f, 0.0f}, 2.0f}, // outside the base: the unclamped length
    };
    for (const Case& c : cases) {
        pad->OnDrag(c.touch, nullptr);
        EXPECT_NEAR(hero->dirForward().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(hero->dirForward().y, c.direction.y, 1e-5f);
        // Speed is taken before clamping: (300, 200) is 100 / 50 = 2 from the centre, so the hero
        // gets 2 while the pad's own input stays at length 1.
        EXPECT_NEAR(hero->inputSpeed(), c.speed, 1e-5f);
        EXPECT_LE(pad->input().magnitude(), 1.0f + 1e-5f);
    }
    pad->OnPointerUp();
    EXPECT_EQ(hero->dirForward(), Vector3::zero());
    EXPECT_EQ(hero->inputSpeed(), 0.0f);
}

} // namespace
