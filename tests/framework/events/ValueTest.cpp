/*
 * Checks the two observable holders of EventEx. Value runs its updater and then its observers
 * inside the setter, and only on a change. ValueThreadSafe splits this in two: the setter leaves a
 * pending value, which value() reads back, and Update() turns it into the published one that
 * valueSync() and the observers see. The threaded tests share a pattern: a worker sets values and
 * raises a done flag last while the main thread calls Update() and checks; after the join, one
 * more Update() picks up whatever was set since the last turn.
 */
#include "framework/events/EventEx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Tolvan;

TEST(ValueTest, OnlyARealChangeNotifiesUpdaterFirst) {
    EventEx::Value<int> value(3);
    std::vector<std::string> calls;
    value.SetUpdater([&] {
        calls.push_back("updater");
        if (value.value() == 10)
            value.value(11); // the updater may adjust the value; observers see the result
    });
    value.AddObserver([&](int v) { calls.push_back("observer " + std::to_string(v)); });
    value.value(3);
    EXPECT_TRUE(calls.empty());
    value.value(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"updater", "observer 4"}));
    calls.clear();
    // Setting 10 stores it and runs the updater, which reads 10 and sets 11. That nested call runs
    // the updater again, which now leaves the value alone, and tells the observer 11. The outer
    // call then continues with the value as it is now, so the observer hears 11 a second time and
    // 10 not at all.
    value.value(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"updater", "updater", "observer 11", "observer 11"}));
    EXPECT_EQ(value.value(), 11);
}

TEST(ValueTest, SetUpdaterReplacesAndCanRunAtOnce) {
    EventEx::Value<int> value(0);
    int first = 0, second = 0;
    value.SetUpdater([&] { ++first; }, true);
    // Without the flag the new updater does not run on being set: second is still 0 here and
    // reaches 1 with the change below, while first keeps the 1 from its immediate run.
    value.SetUpdater([&] { ++second; });
    value.value(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    value.DelUpdater();
    value.value(2);
    EXPECT_EQ(second, 1);
}

TEST(ValueTest, AddObserverNowCallsOnceEvenWhenRefused) {
    EventEx::Value<int> value(5);
    std::vector<int> seen;
    // A named On<int> gives the observer an identity: it is how the second AddObserver recognises
    // a duplicate and how DelObserver finds what to remove.
    const EventEx::On<int> observer([&](int v) { seen.push_back(v); });
    value.AddObserver(observer, true);
    value.AddObserver(observer, true); // refused, but still called at once
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));
    value.value(6);
    EXPECT_EQ(seen, (std::vector<int>{5, 5, 6}));
    value.AddObserver(nullptr, true); // ignored
    value.DelObserver(observer);
    value.value(7);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ValueTest, ObjectValuesCompareByTheirOwnEquality) {
    EventEx::Value<std::shared_ptr<std::string>> value(nullptr);
    int calls = 0;
    value.AddObserver([&](const std::shared_ptr<std::string>&) { ++calls; });
    value.value(nullptr);
    EXPECT_EQ(calls, 0);
    const auto text = std::make_shared<std::string>("a");
    value.value(text);
    value.value(std::make_shared<std::string>("a")); // another object, equal content
    EXPECT_EQ(calls, 1);
    // Comparing two shared_ptr compares addresses, so this proves that the first object is still
    // held and the equal one was not stored.
    EXPECT_EQ(value.value(), text);
    value.value(nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(ValueTest, ThreadSafePublishesAtMostOncePerUpdate) {
    EventEx::ValueThreadSafe<bool> flag(false);
    std::vector<bool> seen;
    flag.AddObserver([&](bool v) { seen.push_back(v); });
    // The pending value goes to true and back to the published false, so Update finds no
    // difference to publish.
    flag.value(true);
    flag.value(false);
    flag.Update();
    EXPECT_TRUE(seen.empty());
    flag.value(true);
    flag.value(true);
    EXPECT_TRUE(flag.value());
    EXPECT_FALSE(flag.valueSync()); // not published yet
    flag.Update();
    flag.Update();
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_TRUE(flag.valueSync());
}

TEST(ValueTest, ThreadSafeImmediateCallPassesThePublishedValue) {
    EventEx::ValueThreadSafe<int> value(1);
    // Stays pending, as no Update follows; the immediate call below therefore passes 1.
    value.value(2);
    int seen = 0;
    value.AddObserver([&](int v) { seen = v; }, true);
    EXPECT_EQ(seen, 1);
}

// Sets the pending value from a second thread while the main thread publishes every "frame".
TEST(ValueTest, ThreadSafeBoolSetFromAnotherThread) {
    EventEx::ValueThreadSafe<bool> initialized(false);
    // Plain variables are enough here: the observer runs inside Update, which only the main thread
    // calls.
    int notifications = 0;
    bool last = false;
    initialized.AddObserver([&](bool v) {
        ++notifications;
        last = v;
    });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            initialized.value(i % 2 == 0);
        initialized.value(true);
        done.store(true);
    });
    int frames = 0;
    while (!done.load()) {
        initialized.Update();
        ++frames;
        EXPECT_LE(notifications, frames);
    }
    worker.join();
    initialized.Update();
    EXPECT_TRUE(initialized.valueSync());
    EXPECT_TRUE(last);
    // One Update gives at most one notification, so the loop accounts for up to frames of them and
    // the Update after the join for one more.
    EXPECT_LE(notifications, frames + 1);
}

TEST(ValueTest, ThreadSafeObjectReferenceSetFromAnotherThread) {
    struct Record {
        int id;
        std::string text;
        // The worker's ids run from 1 to 500, so no two of its records are equal and none can be
        // passed over as unchanged.
        bool operator==(const Record& other) const { return id == other.id && text == other.text; }
    };
    EventEx::ValueThreadSafe<std::shared_ptr<const Record>> latest(nullptr);
    std::vector<int> seen;
    latest.AddObserver([&](const std::shared_ptr<const Record>& record) { seen.push_back(record ? record->id : -1); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 1; i <= 500; ++i)
            latest.value(std::make_shared<const Record>(Record{i, std::to_string(i)}));
        done.store(true);
    });
    while (!done.load()) {
        latest.Update();
        // Holds its own shared_ptr, so the record outlives the check whatever is published next.
        if (const auto record = latest.valueSync()) {
            EXPECT_EQ(record->text, std::to_string(record->id)); // published whole, never torn
        }
    }
    worker.join();
    latest.Update();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 500);
    // Records replaced before an Update are skipped, so the ids may have gaps (1, 7, 30) but must
    // rise strictly.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]); // each publication is newer than the last
}

// A value type that is not trivially copyable: texts are published whole, and setting the
// published text back before an Update tells nobody.
TEST(ValueTest, ThreadSafeStringSetFromAnotherThread) {
    EventEx::ValueThreadSafe<std::string> status("idle");
    std::vector<std::string> seen;
    status.AddObserver([&](const std::string& text) { seen.push_back(text); });
    status.value("busy");
    status.value("idle");
    status.Update();
    EXPECT_TRUE(seen.empty());

    const std::string longText(200, 'x'); // beyond any small-string buffer
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 500; ++i)
            status.value(i % 2 == 0 ? longText : std::string("short"));
        status.value("done");
        done.store(true);
    });
    while (!done.load()) {
        status.Update();
        const std::string& shown = status.valueSync();
        EXPECT_TRUE(shown == "idle" || shown == "short" || shown == longText || shown == "done") << shown;
    }
    worker.join();
    status.Update();
    EXPECT_EQ(status.value(), "done");
    // Stops the test here if nothing was published, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "done");
}

} // namespace
