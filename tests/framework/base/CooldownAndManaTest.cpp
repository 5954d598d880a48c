/*
 * Drives a cooldown timer and a mana pool through chosen time steps and checks the values, events
 * and notices that result. Both can be advanced by an explicit number of seconds or, with no
 * argument, by the time their clock has moved since the last such call. The two subclasses
 * override time() so a test can set that clock directly, while one test lets engine frames supply
 * the time and resets the runtime before and after.
 */
#include "framework/base/CooltimeValue.h"
#include "framework/base/ManaValue.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tolvan;

// Timers on a clock the test moves by hand (the clock a derived class may supply).
class ManualCooltime : public CooltimeValue {
public:
    float m_fNow = 0.0f;
    float time() const override { return m_fNow; }
};
class ManualMana : public ManaValue {
public:
    float m_fNow = 0.0f;
    float time() const override { return m_fNow; }
};

struct CoolRecord {
    // Pairs of (length, remaining) in the order the progress callback delivered them.
    std::vector<std::pair<float, float>> progress;
    int started = 0;
    int finished = 0;
};

TEST(CooltimeValue, CountsDownAndFinishesOnce) {
    CooltimeValue cool;
    CoolRecord record;
    cool.onCooldownStarted.Add([&record](CooltimeValue&) { ++record.started; });
    cool.onCooldownFinished.Add([&record](CooltimeValue& which) {
        // The cooldown must already read as ended when the finish event fires, so a handler can
        // start from a settled state.
        EXPECT_FALSE(which.isCooldown());
        ++record.finished;
    });
    const EventEx::On<float, float> onCool = [&record](float length, float remain) {
        record.progress.emplace_back(length, remain);
    };

    // Zero and negative lengths start nothing: no progress call, and the started count stays at 0
    // for the check further down.
    cool.StartCool(0.0f, onCool);
    cool.StartCool(-1.0f, onCool);
    EXPECT_TRUE(record.progress.empty());
    EXPECT_FALSE(cool.isCooldown());

    cool.StartCool(3.0f, onCool);
    EXPECT_TRUE(cool.isCooldown());
    // Starting reports {3, 3} and one second gives {3, 2}. The steps of 0 and -2 are ignored, 5
    // overshoots and is held at {3, 0}, and the last step finds nothing running, so neither
    // progress nor the finish event repeats.
    cool.UpdateCool(1.0f);
    cool.UpdateCool(0.0f);
    cool.UpdateCool(-2.0f);
    cool.UpdateCool(5.0f);
    cool.UpdateCool(1.0f);
    const std::vector<std::pair<float, float>> expected{{3, 3}, {3, 2}, {3, 0}};
    EXPECT_EQ(record.progress, expected);
    EXPECT_EQ(record.started, 1);
    EXPECT_EQ(record.finished, 1);
    EXPECT_FLOAT_EQ(cool.length()->Value(), 3.0f);
    EXPECT_FLOAT_EQ(cool.remainTime()->Value(), 0.0f);
}

TEST(CooltimeValue, ClockUpdatesCountTheTimeBetweenCalls) {
    ManualCooltime cool;
    std::vector<float> remains;
    cool.remainTime()->AddObserver([&remains](ObservableType::ObEncFloat& value) { remains.push_back(value.Value()); });
    cool.m_fNow = 10.0f;
    cool.UpdateCool(); // nothing to count down yet; remembers 10
    // Starting writes 2.0, the first observed value. Because 10 was remembered, the next update
    // counts 0.5 s rather than 10.5 s, and the final jump of 2 s from 1.0 stops at 0.
    cool.StartCool(2.0f, nullptr);
    cool.m_fNow = 10.5f;
    cool.UpdateCool();
    cool.m_fNow = 11.0f;
    cool.UpdateCool();
    cool.m_fNow = 13.0f;
    cool.UpdateCool();
    EXPECT_EQ(remains, (std::vector<float>{2.0f, 1.5f, 1.0f, 0.0f}));
    EXPECT_FALSE(cool.isCooldown());
}

TEST(CooltimeValue, FirstClockUpdateCountsFromTheClocksZero) {
    ManualCooltime cool;
    cool.StartCool(5.0f, nullptr);
    cool.m_fNow = 4.0f;
    cool.UpdateCool();
    EXPECT_FLOAT_EQ(cool.remainTime()->Value(), 1.0f);
}

TEST(CooltimeValue, FollowsEngineGameTime) {
    Engine::Runtime::Reset();
    CooltimeValue cool;
    cool.StartCool(0.5f, nullptr);
    int frames = 0;
    // The cap of 100 frames lets the test fail instead of hanging if the cooldown never ends.
    while (cool.isCooldown() && frames < 100) {
        Engine::Runtime::Step();
        cool.UpdateCool();
        ++frames;
    }
    EXPECT_FALSE(cool.isCooldown());
    EXPECT_GE(frames, 29); // 0.5 s at 1/60 s per frame
    EXPECT_LE(frames, 31);
    Engine::Runtime::Reset();
}

TEST(ManaValue, SpendingAndNotices) {
    ManaValue mana;
    std::vector<float> notEnough;
    std::vector<float> used;
    mana.onNotEnoughMana.Add([&notEnough](float amount) { notEnough.push_back(amount); });
    mana.onUseMana.Add([&used](float amount) { used.push_back(amount); });
    mana.Initialize(10.0f, 1.0f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), 10.0f);

    mana.UseMana(6.0f);
    mana.UseMana(0.0f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), 4.0f);
    // The second argument decides whether a shortage is announced. The notice carries the amount
    // asked for, 5, not the missing 1.
    EXPECT_FALSE(mana.HasEnoughMana(5.0f, false));
    EXPECT_TRUE(notEnough.empty());
    EXPECT_FALSE(mana.HasEnoughMana(5.0f, true));
    EXPECT_EQ(notEnough, (std::vector<float>{5.0f}));
    EXPECT_TRUE(mana.HasEnoughMana(4.0f, true));
    EXPECT_TRUE(mana.HasEnoughMana(-1.0f, true));

    mana.UseMana(7.0f); // no lower bound
    EXPECT_FLOAT_EQ(mana.current()->Value(), -3.0f);
    // A negative amount gives mana back, -3 + 2 = -1, and is still reported, whereas the earlier
    // spend of 0 left no entry in the list.
    mana.UseMana(-2.0f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), -1.0f);
    EXPECT_EQ(used, (std::vector<float>{6.0f, 7.0f, -2.0f}));
    mana.ResetCurMana();
    EXPECT_FLOAT_EQ(mana.current()->Value(), 10.0f);
}

TEST(ManaValue, RegeneratesOverTimeUpToTheMaximum) {
    ManualMana mana;
    mana.Initialize(10.0f, 2.0f);
    mana.UseMana(12.0f); // -2: regeneration is clamped from 0 upward
    mana.UpdateMana(0.5f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), 0.0f);
    // 1.5 s at 2 per second adds 3; the negative step that follows changes nothing.
    mana.UpdateMana(1.5f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), 3.0f);
    mana.UpdateMana(-1.0f);
    EXPECT_FLOAT_EQ(mana.current()->Value(), 3.0f);

    mana.m_fNow = 2.0f;
    mana.UpdateMana(); // 2 s since the clock's zero
    EXPECT_FLOAT_EQ(mana.current()->Value(), 7.0f);
    // Eight more seconds would add 16 to 7, so the result is held at the maximum of 10.
    mana.m_fNow = 10.0f;
    mana.UpdateMana();
    EXPECT_FLOAT_EQ(mana.current()->Value(), 10.0f);
    // At 100 per second even a hundredth of a second would refill the point just spent, so 9 shows
    // that no time was counted.
    mana.SetRegenSpeed(100.0f);
    mana.UseMana(1.0f);
    mana.m_fNow = 10.0f; // no time passed
    mana.UpdateMana();
    EXPECT_FLOAT_EQ(mana.current()->Value(), 9.0f);
}

} // namespace
