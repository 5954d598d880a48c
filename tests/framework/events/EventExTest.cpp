/*
 * Checks who is called, how often and in what order when handlers are added to event lists,
 * removed from them and raised. Handlers write to one global record that the fixture empties
 * before each test, so many tests can state the whole expected sequence. Handlers are found again
 * by comparison and not by a token: a bound member matches by function and object, a closure by
 * its shared closure object. A running call works on the list it started with, so edits made by a
 * handler show from the next call on.
 */
#include "framework/events/EventEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tolvan;
using EventEx::Bind;

// Global because the free handlers have no object to write to. A test that raises its event twice
// clears it in between when it wants to see the second call alone.
std::vector<std::string> g_calls;

// A listener that records every call as "<name>.<member>(<arg>)".
struct Listener {
    std::string name;
    void OnA() { g_calls.push_back(name + ".A"); }
    void OnB() { g_calls.push_back(name + ".B"); }
    void OnInt(int value) { g_calls.push_back(name + ".Int(" + std::to_string(value) + ")"); }
    // Records before it throws, so the record shows that the handler was reached.
    void OnThrow() {
        g_calls.push_back(name + ".Throw");
        throw std::runtime_error("handler failed");
    }
    void OnPair(int, float) { g_calls.push_back(name + ".Pair"); }
    bool Yes() { return true; }
    bool No() { return false; }
    // Supplies the text shown for the target when a handler is written to a log: "a" appears as
    // "Target = [a]".
    std::string ToString() const { return name; }
};

// Two functions of one signature, so nothing but the function itself tells them apart when
// handlers are compared.
void FreeHandler() { g_calls.push_back("free"); }
void OtherFreeHandler() { g_calls.push_back("other"); }

class EventExTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(EventExTest, AddRefusesTheSameHandlerAndKeepsOrder) {
    EventEx::Type<> event;
    EXPECT_TRUE(event.Add(Bind<&Listener::OnA>(&a)));
    EXPECT_FALSE(event.Add(Bind<&Listener::OnA>(&a)));   // rebuilt from the same member and object
    EXPECT_TRUE(event.Add(Bind<&Listener::OnB>(&a)));    // same object, other member
    EXPECT_TRUE(event.Add(Bind<&Listener::OnA>(&b)));    // same member, other object
    EXPECT_TRUE(event.Add(&FreeHandler));
    EXPECT_FALSE(event.Add(&FreeHandler));
    EXPECT_TRUE(event.Add(&OtherFreeHandler));
    EXPECT_TRUE(event.Call());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "a.B", "b.A", "free", "other"}));
}

TEST_F(EventExTest, ClosuresCompareByTheSharedClosureObject) {
    int count = 0;
    const EventEx::On<> cached([&count] { ++count; });
    // The copy shares the closure object with the original; it is therefore refused as a duplicate
    // and can also be used to delete the original.
    const EventEx::On<> copy = cached;
    EventEx::Type<> event;
    EXPECT_TRUE(event.Add(cached));
    EXPECT_FALSE(event.Add(copy));
    EXPECT_TRUE(event.Add([&count] { ++count; })); // a new closure object is a new handler
    event.Call();
    EXPECT_EQ(count, 2);
    event.Delete(copy);
    event.Call();
    // The deletion left one of the two closures, so this call adds one to the earlier 2.
    EXPECT_EQ(count, 3);
}

TEST_F(EventExTest, DeleteRemovesOnlyWhatIsThere) {
    EventEx::Type<> event;
    event.Add(Bind<&Listener::OnA>(&a));
    event.Add(Bind<&Listener::OnA>(&b));
    event.Add(Bind<&Listener::OnA>(&c));
    // Deleting a handler that is not in the list, or no handler at all, leaves the list as it was
    // and raises no error.
    event.Delete(Bind<&Listener::OnB>(&a)); // never added
    event.Delete(nullptr);
    event.Delete(Bind<&Listener::OnA>(&b));
    event.Call();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "c.A"}));
    event.Delete(Bind<&Listener::OnA>(&a));
    event.Delete(Bind<&Listener::OnA>(&c));
    EXPECT_TRUE(event.isEmpty());
    EXPECT_TRUE(event.Get().isEmpty());
}

TEST_F(EventExTest, AbsentHandlerIsRefusedByANonEmptyList) {
    EventEx::Type<> event;
    EXPECT_TRUE(event.Add(nullptr)); // stores nothing on an empty list
    EXPECT_TRUE(event.isEmpty());
    event.Add(Bind<&Listener::OnA>(&a));
    // On a list with entries the absent handler counts as already present, so Add returns false,
    // unlike on the empty list above.
    EXPECT_FALSE(event.Add(nullptr));
    EXPECT_EQ(event.Get().size(), 1u);
}

TEST_F(EventExTest, SeveralHandlersAtOnceAreComparedAsAWhole) {
    EventEx::Type<> event;
    event.Add(Bind<&Listener::OnA>(&a));
    // Contains a handler that the event already has. The pair is still accepted, because the list
    // is searched for the whole run a.A, b.A and not for its parts.
    const EventEx::On<> pair{Bind<&Listener::OnA>(&a), Bind<&Listener::OnA>(&b)};
    EXPECT_TRUE(event.Add(pair));
    event.Call();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "a.A", "b.A"}));
    event.Delete(pair); // removes the run it was added as
    EXPECT_EQ(event.Get(), EventEx::On<>(Bind<&Listener::OnA>(&a)));
    event.Set(pair); // Set checks nothing
    // Two and not three: Set replaced the a.A that was left instead of appending to it.
    EXPECT_EQ(event.Get().size(), 2u);
    event.DeleteAll();
    EXPECT_FALSE(event.Call());
}

// Without handlers there is no result to pass on, so the caller gets the zero value of the result
// type: false, 0 or a null pointer. For a plain event, false means that nobody was there to call.
TEST_F(EventExTest, EmptyCallsGiveTheDefaultResult) {
    EXPECT_FALSE(EventEx::Type<int>().Call(1));
    EXPECT_FALSE(EventEx::TypeCheck<>().Call());
    EXPECT_EQ((EventEx::TypeCheck<int, int>().Call(5)), 0);
    EXPECT_EQ(EventEx::TypeCheck<std::shared_ptr<int>>().Call(), nullptr);
}

TEST_F(EventExTest, CheckGivesTheLastResult) {
    EventEx::TypeCheck<> check;
    check.Add(Bind<&Listener::Yes>(&a));
    check.Add(Bind<&Listener::No>(&a));
    // The last handler added decides: Yes and then No gives false. In the same way the sum 3 + 4 =
    // 7 below is discarded and the product 12 is returned.
    EXPECT_FALSE(check.Call());
    check.Delete(Bind<&Listener::No>(&a));
    EXPECT_TRUE(check.Call());

    EventEx::TypeCheck<int, int, int> sum;
    sum.Add([](int x, int y) { return x + y; });
    sum.Add([](int x, int y) { return x * y; });
    EXPECT_EQ(sum.Call(3, 4), 12);
}

TEST_F(EventExTest, ACallKeepsTheListItStartedWith) {
    EventEx::Type<> event;
    // Built once and captured by the adder. In the second call the adder offers it again, and Add
    // refuses it because it is already in the list.
    const EventEx::On<> late = Bind<&Listener::OnA>(&c);
    const EventEx::On<> adder([&] { event.Add(late); });
    const EventEx::On<> deleter([&] { event.Delete(Bind<&Listener::OnA>(&b)); });
    event.Add(adder);
    event.Add(deleter);
    event.Add(Bind<&Listener::OnA>(&b));
    event.Call(); // c was added and b deleted during the call: b still runs, c does not yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A"}));
    g_calls.clear();
    event.Call();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.A"}));
}

TEST_F(EventExTest, AHandlerReplacingTheWholeListDoesNotPullItFromUnderTheCall) {
    EventEx::Type<> event;
    // The running closure is itself part of the list it deletes, so the call has to hold on to the
    // old list until it ends. That is why a.A still runs although the event is empty afterwards.
    event.Add([&] { event.DeleteAll(); });
    event.Add(Bind<&Listener::OnA>(&a));
    EXPECT_TRUE(event.Call());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A"}));
    EXPECT_TRUE(event.isEmpty());
}

TEST_F(EventExTest, AFailingHandlerEndsTheCallAndPassesToTheCaller) {
    EventEx::Type<> event;
    event.Add(Bind<&Listener::OnA>(&a));
    event.Add(Bind<&Listener::OnThrow>(&b));
    event.Add(Bind<&Listener::OnA>(&c));
    // The exception leaves Call at b, so c is not reached. The failing handler stays in the list,
    // and the second call therefore stops at the same place.
    EXPECT_THROW(event.Call(), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "b.Throw"}));
    g_calls.clear();
    EXPECT_THROW(event.Call(), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "b.Throw"})); // nothing was dropped
    EXPECT_EQ(event.Get().size(), 3u);
}

// A target that tracks its own liveness the way engine objects do through their handles.
struct TrackedListener {
    // Indexed by slot and kept outside the objects, so the question whether a target is alive can
    // be answered after its memory has been released.
    static inline std::vector<bool> s_alive;
    std::size_t slot;
    // The handler has to remember this number from the time it is bound, because a destroyed
    // object can no longer be asked for it.
    std::uint64_t EventTargetHandle() const { return slot; }
    static bool IsEventTargetAlive(std::uint64_t handle) { return s_alive[handle]; }
    void OnInt(int value) { g_calls.push_back("tracked" + std::to_string(slot) + "(" + std::to_string(value) + ")"); }
};

TEST_F(EventExTest, HandlersOfADestroyedTargetAreSkippedButKept) {
    // One entry for each slot used below; the table must cover a slot before a handler bound to it
    // is called.
    TrackedListener::s_alive = {true, true};
    auto first = std::make_unique<TrackedListener>(TrackedListener{0});
    TrackedListener second{1};
    EventEx::Type<int> event;
    event.Add(Bind<&TrackedListener::OnInt>(first.get()));
    event.Add(Bind<&TrackedListener::OnInt>(&second));
    TrackedListener::s_alive[0] = false;
    first.reset(); // its memory is gone: the handler must not touch it
    EXPECT_TRUE(event.Call(7));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"tracked1(7)"}));
    // A call skips the dead handler without cleaning it up, so it still counts and shows "null" as
    // its target.
    EXPECT_EQ(event.Get().size(), 2u);
    EXPECT_EQ(event.Get()[0].TargetText(), "null");
}

TEST_F(EventExTest, BatchCallRereadsTheListForEachElement) {
    EventEx::Type<int> event;
    EXPECT_FALSE(event.BatchCall(std::vector<int>{1, 2}));
    event.Add(Bind<&Listener::OnInt>(&a));
    bool added = false;
    // Adds b while element 1 is being delivered. That delivery keeps its list, so b first hears
    // element 2, which gives a.Int(1), a.Int(2), b.Int(2).
    event.Add([&](int) {
        if (!added)
            added = event.Add(Bind<&Listener::OnInt>(&b));
    });
    EXPECT_TRUE(event.BatchCall(std::vector<int>{1, 2}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Int(1)", "a.Int(2)", "b.Int(2)"}));
    // The result tells whether there are handlers, not whether there were elements: an empty batch
    // with handlers is true, and the batch on the empty event above was false.
    EXPECT_TRUE(event.BatchCall(std::vector<int>{}));
}

TEST_F(EventExTest, StaticHelpersWorkOnBareLists) {
    // The same rules apply without an event around the list. Mind the argument order: AddTo and
    // DelFrom take the handler first, Combine and Remove take the list first.
    EventEx::On<int> list;
    const EventEx::On<int> handler = Bind<&Listener::OnInt>(&a);
    EXPECT_FALSE(EventEx::isAlreadyAdded(list, handler));  // absent list
    EXPECT_TRUE(EventEx::AddTo(handler, list));
    EXPECT_FALSE(EventEx::Combine(list, Bind<&Listener::OnInt>(&a)));
    EXPECT_TRUE(EventEx::isAlreadyAdded(list, handler));
    EXPECT_TRUE(EventEx::isAlreadyAdded(list, nullptr));   // an absent handler counts as present
    EXPECT_FALSE(EventEx::isAlreadyAdded(list, Bind<&Listener::OnInt>(&b)));

    const std::vector<EventEx::On<int>> array{handler};
    EXPECT_TRUE(EventEx::isAlreadyAdded(array, Bind<&Listener::OnInt>(&a)));
    EXPECT_FALSE(EventEx::isAlreadyAdded(std::vector<EventEx::On<int>>{}, handler));

    // Goes through the elements in order and hands each to the list.
    EventEx::BroadcastCall(std::vector<int>{4, 5}, list);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Int(4)", "a.Int(5)"}));
    EventEx::DelFrom(handler, list);
    EXPECT_TRUE(list.isEmpty());
    EventEx::Remove(list, handler); // nothing left: silent
    // The list is empty by now, so the 6 reaches nobody and the record stays at two entries.
    EventEx::BroadcastCall(std::vector<int>{6}, list);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(EventExTest, ToLogStringNamesTargetFunctionAndTypes) {
    EXPECT_EQ(EventEx::ToLogString(EventEx::On<int>()), "null");
    const std::string text = EventEx::ToLogString(EventEx::On<int, float>(Bind<&Listener::OnPair>(&a)));
    EXPECT_EQ(text, "'EventOn<int, float> : Target = [a], Method = [&{anonymous}::Listener::OnPair]'");
    // Finding the text at position 0 makes this a prefix check; what follows "function " is left
    // open. The target is empty because a free function has no object.
    EXPECT_EQ(EventEx::ToLogString(EventEx::On<>(&FreeHandler)).rfind("'EventOn : Target = [], Method = [function ", 0),
              0u);
}

TEST_F(EventExTest, EventToggleRaisesBothHalves) {
    EventEx::EventToggle toggle;
    std::vector<std::string> seen;
    toggle.enabled.AddListener([&](bool on) { seen.push_back(on ? "enabled:1" : "enabled:0"); });
    toggle.disabled.AddListener([&](bool on) { seen.push_back(on ? "disabled:1" : "disabled:0"); });
    // Set passes the state to the enabled half and then its opposite to the disabled half. The two
    // calls after it each raise one half, with the argument passed on unchanged.
    toggle.Set(true);
    toggle.SetEnables(false);
    toggle.SetDisables(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"enabled:1", "disabled:0", "enabled:0", "disabled:1"}));
}

} // namespace
