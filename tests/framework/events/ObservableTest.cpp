/*
 * Checks what observable values count as a change, whom they tell, and how they convert, print and
 * behave under threads. Setting a different value keeps the old one as PreValue and then hands the
 * observable itself to the observers, which read both from it. An observer that throws, or whose
 * target is gone, is dropped with a log line, and the fixture catches those lines through a sink.
 * The threaded tests depend on observers being run under the value's own lock.
 */
#include "framework/events/ObservableType.h"

#include "platform/culture/Culture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tolvan;
using namespace Tolvan::ObservableType;
using EventEx::Bind;

// A plain vector without a lock, which is why the threaded tests take the sink out before they
// start a thread.
std::vector<std::string> g_log;
// Copies the text, since the view need not outlive the call, and puts the level in front so that
// one string comparison checks both.
void CaptureLog(LogLevel level, std::string_view line) {
    g_log.push_back(std::string(level == LogLevel::Error ? "E: " : level == LogLevel::Warning ? "W: " : "L: ") +
                    std::string(line));
}

class ObservableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        DebugEmpty::SetSink(&CaptureLog);
    }
    void TearDown() override { DebugEmpty::SetSink(nullptr); }
};

// Records what it saw of an ObEncFloat; tracks its own liveness like an engine component.
struct Watcher {
    // Outlives the watchers, so a handler can ask about a freed target. A test must fill in an
    // entry for each slot it uses before binding a watcher.
    static inline std::vector<bool> s_alive;
    explicit Watcher(std::size_t index) : slot(index) {}
    std::size_t slot;
    std::vector<std::pair<float, float>> seen; // (Value, PreValue) at each call
    // Can be switched off again after a failure. If the watcher then still records nothing, it was
    // really dropped and did not merely fail once more.
    bool fail = false;

    std::uint64_t EventTargetHandle() const { return slot; }
    static bool IsEventTargetAlive(std::uint64_t handle) { return s_alive[handle]; }
    std::string ToString() const { return "Watcher" + std::to_string(slot); }

    void OnValue(ObEncFloat& value) {
        // Throws before recording, so a failed call leaves no trace in the list.
        if (fail)
            throw std::runtime_error("watcher failed");
        seen.emplace_back(value.Value(), value.PreValue());
    }
};

TEST_F(ObservableTest, OnlyARealChangeIsToldWithValueAndPreValue) {
    Watcher::s_alive = {true, true};
    Watcher first{0}, second{1};
    ObEncFloat value(5);
    EXPECT_EQ(value.Value(), 5.0f);
    // The starting value does not count as a change from something: PreValue begins at 0 although
    // the value is 5.
    EXPECT_EQ(value.PreValue(), 0.0f);
    value.AddObserver(Bind<&Watcher::OnValue>(&first));
    value.AddObserver(Bind<&Watcher::OnValue>(&second));
    value.Value(5);
    EXPECT_TRUE(first.seen.empty());
    value.Value(7);
    EXPECT_EQ(first.seen, (std::vector<std::pair<float, float>>{{7.0f, 5.0f}}));
    EXPECT_EQ(second.seen, first.seen);
    // Sets the previous value to the current 7 without telling anyone, so the watcher still has
    // its single entry.
    value.ResetPrevalue();
    EXPECT_EQ(value.PreValue(), 7.0f);
    EXPECT_EQ(first.seen.size(), 1u);
}

TEST_F(ObservableTest, AddObserverNowCallsFirstAndRefusesDuplicates) {
    Watcher::s_alive = {true, true};
    Watcher now{0}, later{1};
    ObEncFloat value(2);
    value.AddObserver(Bind<&Watcher::OnValue>(&now), true);
    value.AddObserver(Bind<&Watcher::OnValue>(&later), false);
    EXPECT_EQ(now.seen.size(), 1u);
    EXPECT_TRUE(later.seen.empty());
    // The duplicate check must come before the immediate call. If the call ran first, this watcher
    // would hold three entries after the next change instead of two.
    value.AddObserver(Bind<&Watcher::OnValue>(&now), true); // refused before any call
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], "W: AddObserver is Failed!! already added. Target = 'Watcher0', Method = "
                        "'&{anonymous}::Watcher::OnValue'");
    value.Value(3);
    EXPECT_EQ(now.seen.size(), 2u);
    EXPECT_EQ(later.seen.size(), 1u);
    value.AddObserver(nullptr, true); // never added, nothing logged
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(ObservableTest, AddObserverNowRefusesAFailingOrDestroyedObserver) {
    // The second slot is dead from the start, so its observer must be refused without being
    // called.
    Watcher::s_alive = {true, false};
    Watcher failing{0}, gone{1};
    failing.fail = true;
    ObEncFloat value(1);
    value.AddObserver(Bind<&Watcher::OnValue>(&failing), true);
    value.AddObserver(Bind<&Watcher::OnValue>(&gone), true);
    // The throwing observer leaves two lines, the exception's text and then the refusal. The dead
    // one leaves just the refusal, because no call was made that could fail.
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "E: watcher failed",
                         "W: Failed add to observer list. Target = 'Watcher0', Method = '&{anonymous}::Watcher::OnValue'",
                         "W: Failed add to observer list. Target = 'null', Method = '&{anonymous}::Watcher::OnValue'"}));
    failing.fail = false;
    value.Value(2);
    EXPECT_TRUE(failing.seen.empty());
}

TEST_F(ObservableTest, AFailingObserverIsDroppedAndTheOthersAreStillTold) {
    Watcher::s_alive = {true, true, true};
    Watcher first{0}, second{1}, third{2};
    second.fail = true;
    ObEncFloat value(0);
    for (Watcher* watcher : {&first, &second, &third})
        value.AddObserver(Bind<&Watcher::OnValue>(watcher));
    // The exception of the second watcher does not reach this caller, and the third is told after
    // it. This differs from a plain event, where an exception ends the call.
    value.Value(1); // completes normally
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "E: watcher failed",
                         "W: Removed from observer list. Target = 'Watcher1', Method = '&{anonymous}::Watcher::OnValue'"}));
    second.fail = false;
    value.Value(2);
    EXPECT_EQ(first.seen.size(), 2u);
    EXPECT_TRUE(second.seen.empty());
    // Two entries show that dropping the second watcher in the middle of the walk did not make the
    // walk skip the third.
    EXPECT_EQ(third.seen.size(), 2u);
    EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(ObservableTest, AnObserverOfADestroyedTargetIsDroppedWithoutACall) {
    Watcher::s_alive = {true, true};
    auto doomed = std::make_unique<Watcher>(0);
    Watcher kept{1};
    ObEncFloat value(0);
    value.AddObserver(Bind<&Watcher::OnValue>(doomed.get()));
    value.AddObserver(Bind<&Watcher::OnValue>(&kept));
    // Marked dead before the memory is released; from here on the table is all that may be
    // consulted about this target.
    Watcher::s_alive[0] = false;
    doomed.reset(); // freed: calling it would touch freed memory
    value.Value(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "W: Removed from observer list. Target = 'null', Method = '&{anonymous}::Watcher::OnValue'"}));
    value.Value(2);
    EXPECT_EQ(g_log.size(), 1u); // not mentioned again
    EXPECT_EQ(kept.seen.size(), 2u);
}

TEST_F(ObservableTest, DelObserverAndAWalkThatEmptiesTheList) {
    ObInt value(0);
    int calls = 0;
    // Declared before it is filled because the closure captures the variable by reference. When it
    // runs, the variable holds the same callback that was registered, so DelObserver finds it.
    ObInt::Callback selfRemoving;
    selfRemoving = ObInt::Callback([&](ObInt& observed) {
        ++calls;
        observed.DelObserver(selfRemoving);
    });
    value.AddObserver(selfRemoving);
    value.Value(1);
    value.Value(2);
    // The first change removed the only observer during its own call, so the second change finds
    // an empty list.
    EXPECT_EQ(calls, 1);
    const ObInt::Callback counter([&](ObInt&) { ++calls; });
    value.AddObserver(counter);
    value.DelObserver(counter);
    value.Value(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ObservableTest, AfterLoadTellsEveryObserverOnce) {
    ObEncInt value(4);
    std::vector<int> seen;
    value.AddObserver([&](ObEncInt& observed) { seen.push_back(observed.Value()); });
    // Loading tells the observers although the value is still 4; preparing to save tells nobody.
    // Together they leave one entry.
    value.OnAfterDeserialize();
    value.OnBeforeSerialize();
    EXPECT_EQ(seen, (std::vector<int>{4}));
}

TEST_F(ObservableTest, IncrementsNotifyOnceAndWrap) {
    ObEncInt count(41);
    std::vector<std::pair<int, int>> seen;
    count.AddObserver([&](ObEncInt& observed) { seen.emplace_back(observed.Value(), observed.PreValue()); });
    // The increment returns the observable itself, not a copy, and counts as one change from 41 to
    // 42 with one notification.
    ObEncInt& same = ++count;
    EXPECT_EQ(&same, &count);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{42, 41}}));
    --count;
    EXPECT_EQ(count.Value(), 41);

    ObByte byte(255);
    // Integers wrap at the width of the stored type: 255 goes to 0 in a byte, and 127 goes to -128
    // in a signed one.
    EXPECT_EQ((++byte).Value(), 0);
    EXPECT_EQ((--byte).Value(), 255);
    ObSByte sbyte(127);
    EXPECT_EQ((++sbyte).Value(), -128);
    ObInt big(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ((++big).Value(), std::numeric_limits<std::int32_t>::min());
    ObEncULong zero(0);
    EXPECT_EQ((--zero).Value(), std::numeric_limits<std::uint64_t>::max());
    ObEncChar letter(u'\xFFFF');
    EXPECT_EQ((++letter).Value(), u'\0');
    ObDecimal money(*Decimal::Parse("1.50"));
    // Adds a whole 1 and keeps the two decimal places.
    EXPECT_EQ((++money).Value().ToString(), "2.50");
    ObDecimal top(Decimal::MaxValue());
    EXPECT_EQ((++top).Value(), Decimal::MaxValue()); // no room: unchanged
}

TEST_F(ObservableTest, NaNIsAlwaysAChange) {
    ObFloat value(std::numeric_limits<float>::quiet_NaN());
    int calls = 0;
    value.AddObserver([&](ObFloat&) { ++calls; });
    // NaN is unequal to itself, so setting it over NaN passes the change test both times and the
    // observer hears two changes.
    value.Value(std::numeric_limits<float>::quiet_NaN());
    value.Value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(std::isnan(value.PreValue()));
}

TEST_F(ObservableTest, ConversionsTruncateKeepLowBitsAndNeverOverflow) {
    EXPECT_EQ(static_cast<std::uint32_t>(ObFloat(-1.5f)), 0xFFFFFFFFu); // through int32 -1
    EXPECT_EQ(static_cast<std::uint8_t>(ObEncDouble(300.7)), 44u);      // 300 keeps its low byte
    EXPECT_EQ(static_cast<std::int32_t>(ObDouble(-2.9)), -2);
    EXPECT_EQ(static_cast<std::int32_t>(ObLong(0x100000005LL)), 5);
    // The low byte of 0xFF80 is 0x80, which is -128 as a signed byte.
    EXPECT_EQ(static_cast<std::int8_t>(ObEncUShort(0xFF80)), -128);
    EXPECT_EQ(static_cast<std::int64_t>(ObFloat(std::numeric_limits<float>::quiet_NaN())), 0);
    // A double outside the target range stops at the limit, and NaN above becomes 0, where a plain
    // C++ cast would be undefined.
    EXPECT_EQ(static_cast<std::int64_t>(ObDouble(1e30)), std::numeric_limits<std::int64_t>::max());
    // 1.5e19 is above the signed 64-bit maximum of about 9.2e18 but fits the unsigned type, so
    // this conversion must not be limited by the signed range.
    EXPECT_EQ(static_cast<std::uint64_t>(ObDouble(1.5e19)), 15000000000000000000ull);
    EXPECT_EQ(static_cast<double>(ObEncChar(u'A')), 65.0);
    EXPECT_EQ(static_cast<std::int32_t>(ObDecimal(*Decimal::Parse("-7.99"))), -7);
    EXPECT_EQ(static_cast<double>(ObDecimal(*Decimal::Parse("0.1"))), 0.1);
    EXPECT_EQ(static_cast<float>(ObEncDecimal(*Decimal::Parse("0.1"))), 0.1f);
}

TEST_F(ObservableTest, ProtectedFormsReadBackExactlyAndWriteTheirText) {
    ObEncDouble negativeZero(-0.0);
    // Looks at the sign bit because -0.0 == 0.0 is true and would not show a lost sign.
    EXPECT_TRUE(std::signbit(negativeZero.Value()));
    ObEncInt smallest(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(smallest.Value(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ObEncBool().Value(), false);
    EXPECT_EQ(ObEncLong().Value(), 0);
    EXPECT_EQ(ObEncBool(true).ToString(), "True");
    EXPECT_EQ(ObEncFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(ObEncFloat(-1e20f).ToString(), "-1E+20");
    EXPECT_EQ(ObEncDouble(100.0).ToString(), "100");
    EXPECT_EQ(ObEncLong(-9000000000LL).ToString(), "-9000000000");
    // One UTF-16 unit becomes the two bytes of its UTF-8 form.
    EXPECT_EQ(ObEncChar(u'\u00E9').ToString(), "\xC3\xA9");
    EXPECT_EQ(ObEncDecimal(*Decimal::Parse("-3.10")).ToString(), "-3.10");
}

// Under a culture that marks decimals with a comma, the text form writes what that culture
// writes; digits, exponents and the words for non-numbers are kept.
TEST_F(ObservableTest, TextFormFollowsTheCurrentCulture) {
    // The current culture outlives the test, so its name is kept and set again at the end for the
    // tests that follow.
    const std::string saved = Platform::Culture::CurrentName();
    ASSERT_TRUE(Platform::Culture::SetCurrent("de-DE"));
    // The texts are formed while this array is built, which must therefore happen after the
    // culture has been switched.
    const std::pair<std::string, std::string> cases[] = {
        {ObEncFloat(0.1f).ToString(), "0,1"},
        {ObEncDouble(-1234.5).ToString(), "-1234,5"}, // no group separators
        {ObEncFloat(1.5e20f).ToString(), "1,5E+20"},
        {ObEncDouble(-0.0).ToString(), "-0"},
        {ObEncLong(-9000000000LL).ToString(), "-9000000000"},
        {ObEncDecimal(*Decimal::Parse("-3.10")).ToString(), "-3,10"},
        {ObEncDouble(std::numeric_limits<double>::quiet_NaN()).ToString(), "NaN"},
        {ObEncFloat(-std::numeric_limits<float>::infinity()).ToString(), "-Infinity"},
        {ObEncBool(true).ToString(), "True"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    ASSERT_TRUE(Platform::Culture::SetCurrent(""));
    EXPECT_EQ(ObEncFloat(0.1f).ToString(), "0.1");
    Platform::Culture::SetCurrent(saved);
}

TEST_F(ObservableTest, AnObserverMaySetTheSameValueAgain) {
    ObInt value(0);
    std::vector<std::pair<int, int>> seen;
    // The inner set runs while the outer one is still telling its observers on this thread, so the
    // value's lock must allow the same thread to enter again. The entry is recorded before
    // nesting, which gives {1, 0} and then {2, 1}; the test for 1 ends the recursion.
    value.AddObserver([&](ObInt& observed) {
        seen.emplace_back(observed.Value(), observed.PreValue());
        if (observed.Value() == 1)
            observed.Value(2); // nests a second change inside the first on this thread
    });
    value.Value(1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
}

// Two threads change one value; each change's observers must finish before the next change starts.
TEST_F(ObservableTest, ThreadSafeChangesFromTwoThreadsAreSerialised) {
    DebugEmpty::SetSink(nullptr);
    ObEncInt value(0);
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    int notifications = 0; // only touched under the value's lock
    value.AddObserver([&](ObEncInt&) {
        // The counter's earlier value is non-zero if another notification is still in progress,
        // which would mean that two changes overlapped.
        if (inside.fetch_add(1) != 0)
            overlapped.store(true);
        ++notifications;
        // Gives the other thread a chance to run in the middle of a notification, so that a
        // missing lock would be more likely to show.
        std::this_thread::yield();
        inside.fetch_sub(1);
    });
    auto run = [&](int sign) {
        // One thread sets 1 to 2000 and the other -1 to -2000. However they interleave, no set
        // repeats the value before it, so all 4000 count as changes.
        for (int i = 1; i <= 2000; ++i)
            value.Value(sign * i);
    };
    std::thread a(run, 1), b(run, -1);
    a.join();
    b.join();
    EXPECT_FALSE(overlapped.load());
    EXPECT_EQ(notifications, 4000);
}

// The main thread adds and removes observers while a second thread keeps changing the value: the
// observer lists must stay whole (ThreadSanitizer sees every list edit ordered with each walk),
// and an observer that stays registered hears every change.
TEST_F(ObservableTest, ThreadSafeObserverEditsWhileAnotherThreadSets) {
    DebugEmpty::SetSink(nullptr);
    ObEncInt value(0);
    int steady = 0; // only touched under the value's lock
    value.AddObserver([&](ObEncInt&) { ++steady; });
    std::atomic<bool> started{false};
    std::thread setter([&] {
        for (int i = 1; i <= 3000; ++i) {
            value.Value(i);
            started.store(true);
        }
    });
    // Waits for the first set to finish, so that the edits below do not all happen before the
    // other thread has begun.
    while (!started.load())
        std::this_thread::yield();
    int transientCalls = 0; // only touched under the value's lock, or after the join
    for (int round = 0; round < 500; ++round) {
        // A new closure in each round, so it is never refused as a duplicate. The immediate call
        // on adding accounts for at least one call in each of the 500 rounds.
        const ObEncInt::Callback transient([&](ObEncInt&) { ++transientCalls; });
        value.AddObserver(transient, true);
        value.DelObserver(transient);
    }
    setter.join();
    EXPECT_EQ(steady, 3000);
    EXPECT_GE(transientCalls, 500); // each immediate call, plus any change it heard
    // With the other thread joined, one more change shows that the lasting observer is still
    // registered after all the edits around it: 3000 becomes 3001.
    value.Value(-1);
    EXPECT_EQ(steady, 3001);
}

} // namespace
