// Daily values across midnight and their cool time; point pools refilling per cool time, also
// for the time the game was closed.
#include "CloudFixture.h"

#include "framework/cloud/CloudDailyValue.h"
#include "framework/cloud/CloudGenPoint.h"
#include "framework/persistence/SecurePrefs.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

#include <gtest/gtest.h>

namespace {

using Tolvan::CloudPersistence;
using Tolvan::CloudValue;
using Tolvan::DateTime;
using Tolvan::SecurePrefs;

// The result of FromCivil is dereferenced without a check, so the arguments must form a real date
// and time.
DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return *Tolvan::DateTimeExtensions::FromCivil(Tolvan::CivilTime{year, month, day, hour, minute, second, 0});
}

// The clock lives in a function-local static because the callbacks below are captureless lambdas
// and cannot reach the fixture object.
std::int64_t& ClockTicks() {
    static std::int64_t ticks = 0;
    return ticks;
}

class ClockedValues : public CloudTest::CloudFixture {
protected:
    // The clock is set before anything can read it, and initialising here gives every value a test
    // builds its key and variable at once.
    void SetUp() override {
        CloudFixture::SetUp();
        ClockTicks() = At(2030, 6, 15, 9, 0).Ticks();
        // The point pools read the time manager, which reads the device clock until a fetch.
        Tolvan::DeviceTime::SetSource([] { return ClockTicks(); }, [](std::int64_t) { return std::int64_t{0}; });
        CloudValue::ReqInitialize();
    }
    void TearDown() override {
        Tolvan::DeviceTime::SetSource(nullptr, nullptr);
        CloudFixture::TearDown();
    }
    static void SetClock(DateTime time) { ClockTicks() = time.Ticks(); }
    static void Advance(double seconds) {
        // The product is formed before the cast, so fractions of a second survive: 20.5 advances
        // by twenty and a half seconds, not twenty.
        ClockTicks() += static_cast<std::int64_t>(seconds * DateTime::TicksPerSecond);
    }
    static Tolvan::EventEx::Check<DateTime> Timer() {
        // The unary plus turns the lambda into a plain function pointer, which reads the shared
        // clock afresh at each call.
        return Tolvan::EventEx::Check<DateTime>(+[] { return DateTime(ClockTicks()); });
    }
};

TEST_F(ClockedValues, ADailyValueResetsAtTheFirstUpdateOfANewDay) {
    Tolvan::CloudDailyObEncInt daily("CLOUD_DAILY", CloudPersistence::LATEST, 3, 3, Timer(), 0.0f);
    CloudValue::ReqPullLocal();
    SetClock(At(2030, 6, 15, 23, 50));
    // Setting the value also stamps its date with the clock, so the update that follows sees a
    // change made today and leaves the 1 alone.
    daily.SetValue(1);
    daily.Update();
    EXPECT_EQ(daily.value(), 1);
    // From 23:50 to midnight is ten minutes, or 600 seconds.
    EXPECT_EQ(daily.observerRemainInit().Value(), 600);

    SetClock(At(2030, 6, 15, 23, 59));
    daily.Update();
    EXPECT_EQ(daily.value(), 1) << "the same day";

    SetClock(At(2030, 6, 16, 0, 10));
    daily.Update();
    EXPECT_EQ(daily.value(), 3) << "twenty minutes later, but a new day";
    EXPECT_EQ(SecurePrefs::GetInt("CLOUD_DAILY"), 3);
    // The date is kept as ticks beside the value, under the same key with _DATE appended.
    EXPECT_EQ(SecurePrefs::GetLong("CLOUD_DAILY_DATE"), At(2030, 6, 16, 0, 10).Ticks()) << "stamped when reset";
}

TEST_F(ClockedValues, ADailyValueNeverChangedResetsOnTheFirstUpdate) {
    SecurePrefs::SetInt("CLOUD_FRESH", 0); // a stored value with no date beside it
    Tolvan::CloudDailyObEncInt daily("CLOUD_FRESH", CloudPersistence::LATEST, 5, 5, Timer(), 0.0f);
    CloudValue::ReqPullLocal();
    EXPECT_EQ(daily.value(), 0);
    // With no stored date the stamp reads as the minimum date-time, which is an earlier day than
    // the clock's, so the next update resets 0 to 5.
    EXPECT_EQ(daily.localDateTime(), DateTime::MinValue());
    daily.Update();
    EXPECT_EQ(daily.value(), 5);
}

TEST_F(ClockedValues, ADailyValueCountsItsCoolTimeOnlyBelowTheDefault) {
    Tolvan::CloudDailyObEncInt daily("CLOUD_COOL", CloudPersistence::LATEST, 5, 5, Timer(), 60.0f);
    CloudValue::ReqPullLocal();
    // Without this first reset, the update after SetValue could not be told apart from a new
    // day's; the value now stands at its default of 5.
    daily.Update(); // the first update of the day resets to 5, stamping now
    daily.SetValue(4);
    Advance(20.5);
    daily.Update();
    // The count runs from the stamp set with the 4: 60 - 20.5 = 39.5. The observed number is in
    // whole seconds, rounded up to 40.
    EXPECT_FLOAT_EQ(daily.remainCoolSec(), 39.5f);
    EXPECT_EQ(daily.observerRemainCool().Value(), 40);
    Advance(100.0);
    daily.Update();
    // 120.5 seconds have now passed against a cool time of 60, so the raw remainder falls below
    // zero while the observed one stops at 0.
    EXPECT_LT(daily.remainCoolSec(), 0.0f) << "over";
    EXPECT_EQ(daily.observerRemainCool().Value(), 0);
    // Back at the default of 5 the count stands still. Had it restarted from this change, 10
    // seconds later it would read 50 instead of a negative number.
    daily.SetValue(5);
    Advance(10.0);
    daily.Update();
    EXPECT_LT(daily.remainCoolSec(), 0.0f) << "at the default the count keeps its last value";
}

TEST_F(ClockedValues, ADailyValueKeepsItsDateInTheCloudAndTheLocalCopy) {
    Tolvan::CloudDailyObEncInt daily("CLOUD_KEPT", CloudPersistence::LATEST, 2, 2, Timer(), 0.0f);
    CloudValue::ReqPullLocal();
    daily.SetValue(1);
    CloudValue::ReqCommitCloud();
    EXPECT_EQ(std::get<Platform::CloudTicks>(services.variables["CLOUD_KEPT_DATE"]->value()).ticks, ClockTicks());
    // The date merges by Highest although the value itself uses LATEST, so the later of two dates
    // wins.
    EXPECT_EQ(services.variables["CLOUD_KEPT_DATE"]->policy(), Platform::CloudPolicy::Highest);

    Fresh(); // a new process
    CloudValue::SetGameServices(&services);
    // The service is set before initialisation, since that is when variables begin to be created
    // from it.
    CloudValue::ReqInitialize();
    Tolvan::CloudDailyObEncInt again("CLOUD_KEPT", CloudPersistence::LATEST, 2, 2, Timer(), 0.0f);
    CloudValue::ReqPullLocal();
    EXPECT_EQ(again.value(), 1);
    EXPECT_EQ(again.localDateTime().Ticks(), ClockTicks());
    again.Update();
    EXPECT_EQ(again.value(), 1) << "still the same day";
}

TEST_F(ClockedValues, APoolRefusesToUseOrAddNothingOrTooMuch) {
    Tolvan::CloudGenPoint pool("CLOUD_POINTS", 5, 60.0f, false);
    CloudValue::ReqPullLocal();
    pool.AddPoint(2);
    EXPECT_FALSE(pool.UsePoint(0));
    EXPECT_FALSE(pool.AddPoint(-1));
    // The pool holds 2, so using 3 is refused as a whole and takes nothing.
    EXPECT_FALSE(pool.UsePoint(3));
    EXPECT_EQ(pool.point(), 2);
    // 2 + 7 = 9 passes the limit of 5, which bounds the refilling over time but not AddPoint.
    EXPECT_TRUE(pool.AddPoint(7));
    EXPECT_EQ(pool.point(), 9) << "adding may go above the limit";
}

TEST_F(ClockedValues, APoolRefillsWholePeriodsAndStartsANewPeriodNow) {
    Tolvan::CloudGenPoint pool("CLOUD_POINTS", 5, 60.0f, false);
    CloudValue::ReqPullLocal();
    pool.AddPoint(5);
    ASSERT_TRUE(pool.UsePoint(3)); // from the limit: a period starts now
    EXPECT_EQ(pool.periodStart().value().Ticks(), ClockTicks());
    // 150 seconds hold two whole periods of 60, so the 2 points left become 4.
    Advance(150.0);
    pool.Update();
    EXPECT_EQ(pool.point(), 4);
    // The new period is dated at the update itself, not at the end of the second whole period 30
    // seconds earlier. The remaining time still accounts for the part already elapsed: 3 x 60 -
    // 150 = 30.
    EXPECT_EQ(pool.periodStart().value().Ticks(), ClockTicks());
    EXPECT_FLOAT_EQ(pool.remainTime(), 30.0f);
    EXPECT_EQ(pool.remainSeconds().Value(), 30);
    Advance(60.0);
    pool.Update();
    EXPECT_EQ(pool.point(), 5);
    pool.Update();
    EXPECT_EQ(pool.remainTime(), 0.0f) << "full";
}

TEST_F(ClockedValues, APoolRefillsTheTimeTheGameWasClosed) {
    {
        Tolvan::CloudGenPoint pool("CLOUD_POINTS", 5, 60.0f, false);
        CloudValue::ReqPullLocal();
        pool.AddPoint(5);
        // 5 - 4 leaves 1, and leaving the limit starts the period whose date the next run depends
        // on.
        pool.UsePoint(4); // 1 left, the period starts now
    }
    Fresh(); // the game closes; four and a half minutes pass
    Advance(270.0);
    CloudValue::ReqInitialize();
    Tolvan::CloudGenPoint pool("CLOUD_POINTS", 5, 60.0f, false);
    CloudValue::ReqPullLocal();
    // The pull restores the stored point and nothing more; the refill for the time away comes with
    // the update.
    EXPECT_EQ(pool.point(), 1);
    pool.Update();
    // 270 seconds hold four whole periods of 60, so 1 + 4 = 5, exactly the limit.
    EXPECT_EQ(pool.point(), 5);

    // A pool whose period never started (minimum date-time) fills at once, without overflow.
    Tolvan::CloudGenPoint never("CLOUD_NEVER", 3, 1.0f, false);
    CloudValue::ReqPullLocal();
    never.Update();
    // At one second a point, the periods since the minimum date-time run to tens of billions, more
    // than a 32-bit integer holds, yet the pool must stop at its limit of 3.
    EXPECT_EQ(never.point(), 3);
}

} // namespace
