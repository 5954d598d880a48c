/*
 * Tests behaviour that depends on elapsed time or repeat counts: the shrinking interval of a held
 * press, a pair of objects shown in turn, and a number that counts toward a target on a label. The
 * fixture resets the engine around each test and steps frames until game time reaches a given
 * point. The counting tests set a target first, then advance time and call the update methods,
 * because the label changes only when they are called.
 */
#include "framework/base/DelayValue.h"
#include "framework/base/ObjectToggle.h"
#include "framework/base/PressingAction.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Tolvan;

TEST(PressingAction, DefaultScheduleShortensWithRepeats) {
    // The cases step at counts 1, 3, 5 and 10. Counts of 0 or below return the interval passed in,
    // so the wait goes from 0.3 up to 0.5 before it shortens.
    const std::pair<int, float> cases[] = {{0, 0.3f}, {1, 0.5f}, {2, 0.5f}, {3, 0.2f}, {4, 0.2f},
                                           {5, 0.1f}, {9, 0.1f}, {10, 0.05f}, {12, 0.05f}, {-3, 0.3f}};
    for (const auto& [count, interval] : cases)
        EXPECT_FLOAT_EQ(PressingAction::Default().GetInterval(count, 0.3f), interval) << count;
    // Without a schedule, the passed interval is returned whatever the count.
    EXPECT_FLOAT_EQ(PressingAction{}.GetInterval(50, 1.0f), 1.0f);
}

// A fresh engine world per test; game time advances 1/60 s per frame.
class EngineTime : public ::testing::Test {
protected:
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
    // The small tolerance avoids an extra frame when summed frame times fall just short of the
    // target. Game time has to be running: with a time scale of 0 this loop would never end.
    static void AdvanceTo(float seconds) {
        while (Engine::Time::time() < seconds - 1e-4f)
            Engine::Runtime::Step();
    }
};

TEST_F(EngineTime, ObjectToggleShowsOneSideAndSkipsMissingObjects) {
    Engine::SceneObject* on = Engine::SceneObject::Create("On");
    Engine::SceneObject* off = Engine::SceneObject::Create("Off");
    ObjectToggle toggle{on->ref(), off->ref()};
    toggle.SetToggle(false);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    toggle.SetToggle(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    Engine::Destroy(off);
    Engine::Runtime::Step(); // torn down at the end of the frame
    ASSERT_EQ(toggle.m_objOff.Get(), nullptr);
    // The destroyed side is skipped while the remaining one still switches; a toggle with neither
    // object does nothing.
    toggle.SetToggle(false);
    EXPECT_FALSE(on->activeSelf());
    ObjectToggle{}.SetToggle(true);
}

struct FakeLabel {
    std::string m_szText;
    Engine::Color m_color = Engine::Color::black();
    // Counts setter calls, so a test can tell a skipped write from one repeating the same colour.
    int m_iColorWrites = 0;
    void text(std::string value) { m_szText = std::move(value); }
    Engine::Color color() const { return m_color; }
    void color(Engine::Color value) {
        m_color = value;
        ++m_iColorWrites;
    }
};

TEST(DelayValue, LerpValueEdges) {
    // Arguments are from, to, start time, duration and current time. Halfway gives 150, a time
    // past the end or a zero duration gives the destination, and a time before the start gives the
    // first value.
    EXPECT_EQ(DelayValue::LerpValue(100, 200, 0, 2, 1), 150);
    EXPECT_EQ(DelayValue::LerpValue(100, 200, 0, 2, 3), 200);
    EXPECT_EQ(DelayValue::LerpValue(100, 200, 0, 0, 0), 200);
    EXPECT_EQ(DelayValue::LerpValue(100, 200, 5, 2, 4), 100);
    EXPECT_EQ(DelayValue::LerpValue(200, 100, 0, 3, 1), 167); // cut toward zero: 200 - 33
    EXPECT_EQ(DelayValue::LerpValue(7, 7, 0, 2, 1), 7);
    // The distance from lo to hi is 2^64 - 1, which would overflow a signed 64-bit subtraction.
    const std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    const std::int64_t mid = DelayValue::LerpValue(lo, hi, 0, 2, 1);
    EXPECT_GT(mid, lo);
    EXPECT_LT(mid, hi);
}

// Values past a double's 53 bits of precision still count exactly, both ways.
TEST(DelayValue, LerpValueIsExactForLargeMagnitudes) {
    // Near 2^60 neighbouring doubles are 256 apart, so base + 1 and base + 101 could not be told
    // apart as doubles. Half of the 100 between them must still give exactly base + 51.
    const std::int64_t base = std::int64_t{1} << 60;
    EXPECT_EQ(DelayValue::LerpValue(base + 1, base + 101, 0, 2, 1), base + 51);
    EXPECT_EQ(DelayValue::LerpValue(base + 101, base + 1, 0, 2, 1), base + 51);
    EXPECT_EQ(DelayValue::LerpValue(-base - 1, -base - 101, 0, 4, 1), -base - 26);
    const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(DelayValue::LerpValue(hi - 10, hi, 0, 10, 9.99f), hi - 1); // cut toward zero
    EXPECT_EQ(DelayValue::LerpValue(std::numeric_limits<std::int64_t>::min(), hi, 0, 2, 1), 0);
}

TEST_F(EngineTime, DelayValueCountsTowardItsDestinationOverGameTime) {
    const std::string saved = Platform::Culture::CurrentName();
    ASSERT_TRUE(Platform::Culture::SetCurrent("en-US"));
    FakeLabel label;
    DelayValue delay;
    delay.duration(1.0f);
    delay.positiveColor(Engine::Color::green());
    delay.SetValue(1000, &label);
    EXPECT_EQ(label.m_szText, "1,000");

    // Moving off time zero first shows that the count runs from the SetDelayValue call, not from
    // the clock's start.
    AdvanceTo(1.0f);
    const float start = Engine::Time::time();
    delay.SetDelayValue(3000);
    delay.UpdateValue(&label);
    EXPECT_EQ(delay.curValue(), 1000); // no time has passed yet

    AdvanceTo(start + 0.5f);
    delay.UpdateValue(&label);
    // Half of the way from 1000 to 3000 is 2000. One frame is worth about 33, hence the tolerance
    // of 40.
    EXPECT_NEAR(static_cast<double>(delay.curValue()), 2000.0, 40.0);
    delay.UpdateColor(&label);
    EXPECT_EQ(label.m_color, Engine::Color::green());
    delay.UpdateColor(&label);
    EXPECT_EQ(label.m_iColorWrites, 1); // unchanged colour is not written again

    AdvanceTo(start + 1.1f);
    delay.UpdateValue(&label);
    EXPECT_EQ(label.m_szText, "3,000");
    delay.UpdateColor(&label);
    EXPECT_EQ(label.m_color, Engine::Color::green()); // the tint lasts 0.2 s past the count
    AdvanceTo(start + 1.25f);
    delay.UpdateColor(&label);
    // The label began black, so the tint ends in white rather than in the colour found at the
    // start.
    EXPECT_EQ(label.m_color, Engine::Color::white());

    delay.valueFormatter([](std::int64_t v) { return "x" + std::to_string(v); });
    delay.SetValue(5, &label);
    EXPECT_EQ(label.m_szText, "x5");
    // The cast gives the null pointer a label type; the call must simply return.
    delay.UpdateValue(static_cast<FakeLabel*>(nullptr));
    Platform::Culture::SetCurrent(saved);
}

TEST_F(EngineTime, DelayValueOnRealTimeKeepsCountingWhilePaused) {
    FakeLabel label;
    DelayValue delay;
    delay.unscaledTime(true);
    delay.duration(0.5f);
    delay.SetValue(0, &label);
    Engine::Time::timeScale(0.0f);
    delay.SetDelayValue(0, 100);
    // 40 frames at 1/60 s are about 0.67 s, past the 0.5 s duration, while game time stays at 0.
    for (int i = 0; i < 40; ++i)
        Engine::Runtime::Step();
    delay.UpdateValue(&label);
    EXPECT_EQ(delay.curValue(), 100);
    EXPECT_EQ(Engine::Time::time(), 0.0f);
}

} // namespace
