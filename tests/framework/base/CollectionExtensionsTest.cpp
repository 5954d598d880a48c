/*
 * Checks the list, array, dictionary, queue and stack helpers, above all at their edges: indexes
 * out of range, empty containers and null pointers. Many helpers take a container by reference or
 * by pointer, and a null pointer is treated much like an empty container. Bad input mostly gives a
 * fallback value, false or no change; Swap is the exception and throws. Tests with random picks
 * seed the engine's generator first, so each run draws the same sequence.
 */
#include "framework/base/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <queue>
#include <set>
#include <stack>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tolvan;

// Stands for an index from 0 to 3, so Fourth is one past the end of the three-element containers
// used here.
enum class Slot { First, Second, Third, Fourth };

// Both ends are checked: 2 is the last valid index of three, while 3 and -1 give the default. The
// same call takes a vector, a pointer to one, a C array, and an enum in place of a number.
TEST(ListExtensions, SafeGetAtGivesTheDefaultOutsideTheList) {
    const std::vector<int> list{10, 20, 30};
    const std::vector<int>* absent = nullptr;
    EXPECT_EQ(ListExtensions::SafeGetAt(list, 0, -1), 10);
    EXPECT_EQ(ListExtensions::SafeGetAt(list, 2, -1), 30);
    EXPECT_EQ(ListExtensions::SafeGetAt(list, -1, -1), -1);
    EXPECT_EQ(ListExtensions::SafeGetAt(list, 3, -1), -1);
    EXPECT_EQ(ListExtensions::SafeGetAt(absent, 0, -1), -1);
    EXPECT_EQ(ListExtensions::SafeGetAt(&list, Slot::Second, -1), 20);
    EXPECT_EQ(ListExtensions::SafeGetAt(list, Slot::Fourth, -1), -1);
    const int cArray[] = {7, 8};
    EXPECT_EQ(ArrayExtensions::SafeGetAt(cArray, 1, 0), 8);
}

// The walk over a null list must have no steps at all, so its loop body is itself the failure.
TEST(ListExtensions, ReverseIteratorWalksBackwardsAndToleratesAbsentLists) {
    std::vector<std::string> list{"a", "b", "c"};
    std::string walked;
    for (const std::string& item : ListExtensions::GetReverseEnumerator(list))
        walked += item;
    EXPECT_EQ(walked, "cba");
    std::vector<std::string>* absent = nullptr;
    for (const std::string& item : ListExtensions::ReverseIterator(absent))
        ADD_FAILURE() << "absent list produced " << item;
}

// With nothing to pick from, the index is -1 and the element is the type's default value, so a 0
// from an int list may also be a real element.
TEST(ListExtensions, RandomPicksCoverTheListAndFallBackWhenEmpty) {
    Engine::Random::InitState(7);
    const std::vector<int> empty;
    const std::vector<int>* absent = nullptr;
    EXPECT_EQ(ListExtensions::PickRandomIndex(empty), -1);
    EXPECT_EQ(ListExtensions::PickRandomIndex(absent), -1);
    EXPECT_EQ(ListExtensions::PickRandomElement(empty), 0);
    EXPECT_EQ(ListExtensions::PickRandomElement(std::vector<std::string>{}), "");

    const std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    // 200 draws over three elements leave practically no chance of missing one, so an element not
    // seen means that the pick cannot reach it, typically the first or the last.
    for (int i = 0; i < 200; ++i) {
        const int index = ListExtensions::PickRandomIndex(list);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        seen.insert(ListExtensions::PickRandomElement(list));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

// An index of -1 asks for a random element, while one past the end removes nothing. The result is
// an optional, so an absent element cannot be mistaken for a stored value.
TEST(ListExtensions, PopAtRemovesTheChosenOrARandomElement) {
    Engine::Random::InitState(3);
    std::vector<int> list{1, 2, 3, 4};
    EXPECT_EQ(ListExtensions::PopAt(list, 1), 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(ListExtensions::PopAt(list, 3), std::nullopt);
    EXPECT_EQ(list.size(), 3u);

    const std::optional<int> random = ListExtensions::PopAt(list, -1);
    ASSERT_TRUE(random.has_value());
    EXPECT_EQ(list.size(), 2u);
    // The remaining values 1, 3 and 4 are distinct, so a count of 0 proves that the returned
    // element is the one that was removed.
    EXPECT_EQ(std::count(list.begin(), list.end(), *random), 0);

    std::vector<int> empty;
    std::vector<int>* absent = nullptr;
    EXPECT_EQ(ListExtensions::PopAt(empty, -1), std::nullopt);
    EXPECT_EQ(ListExtensions::PopAt(absent, 0), std::nullopt);
}

TEST(ListExtensions, SwapExchangesAndNamesTheIndexOutOfRange) {
    std::vector<int> list{1, 2, 3};
    ListExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    ListExtensions::Swap(list, 5, 5); // equal indexes: nothing, not even a range check
    std::vector<int>* absent = nullptr;
    ListExtensions::Swap(absent, 0, 1);

    // Returns the error's text, which names the offending parameter, so the cases below can tell
    // which of the two indexes was refused.
    const auto failure = [&list](int a, int b) {
        try {
            ListExtensions::Swap(list, a, b);
        } catch (const std::out_of_range& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure(3, 0), "indexA");
    EXPECT_EQ(failure(-1, 0), "indexA");
    EXPECT_EQ(failure(0, 3), "indexB");
    // Still the order left by the first swap: a refused call must not have written to either
    // place.
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

// Clamping moves 7 down to 2 and -2 up to 0. An empty or null array has no valid index, so
// ClampIndex gives -1, which callers must not use as a subscript. IsLastIndex asks for at or
// beyond the last, so 9 counts as well, and so does 0 in a null array.
TEST(ArrayExtensions, ClampingAndLastIndex) {
    const std::array<char, 3> array{'a', 'b', 'c'};
    const std::array<char, 3>* absent = nullptr;
    const std::vector<char> empty;
    EXPECT_EQ(ArrayExtensions::ClampGetAt(array, 7), 'c');
    EXPECT_EQ(ArrayExtensions::ClampGetAt(array, -2), 'a');
    EXPECT_EQ(ArrayExtensions::ClampGetAt(array, 1), 'b');
    EXPECT_EQ(ArrayExtensions::ClampGetAt(empty, 0), '\0');
    EXPECT_EQ(ArrayExtensions::ClampIndex(empty, 4), -1);
    EXPECT_EQ(ArrayExtensions::ClampIndex(absent, 4), -1);

    EXPECT_FALSE(ArrayExtensions::IsLastIndex(array, 1));
    EXPECT_TRUE(ArrayExtensions::IsLastIndex(array, 2));
    EXPECT_TRUE(ArrayExtensions::IsLastIndex(array, 9));
    EXPECT_TRUE(ArrayExtensions::IsLastIndex(absent, 0));
}

TEST(ArrayExtensions, SafeSetAtStoresOnlyInRange) {
    // The braces zero the elements, so the untouched middle one must still be 0 at the end.
    std::array<int, 3> array{};
    std::array<int, 3>* absent = nullptr;
    EXPECT_TRUE(ArrayExtensions::SafeSetAt(array, 2, 5));
    EXPECT_TRUE(ArrayExtensions::SafeSetAt(&array, Slot::First, 4));
    EXPECT_FALSE(ArrayExtensions::SafeSetAt(array, 3, 9));
    EXPECT_FALSE(ArrayExtensions::SafeSetAt(array, -1, 9));
    EXPECT_FALSE(ArrayExtensions::SafeSetAt(absent, 0, 9));
    EXPECT_EQ(array, (std::array<int, 3>{4, 0, 5}));
}

// Lookups fall back to the given default, for a missing key as well as for a null map.
TEST(DictionaryExtensions, LookupsAndRandomPicks) {
    Engine::Random::InitState(11);
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    const std::map<std::string, int>* absent = nullptr;
    EXPECT_EQ(DictionaryExtensions::SafeGetAt(map, "b", -1), 2);
    EXPECT_EQ(DictionaryExtensions::SafeGetAt(map, "z", -1), -1);
    EXPECT_EQ(DictionaryExtensions::SafeGetAt(absent, "a", -1), -1);

    std::set<std::string> keys;
    std::set<int> values;
    for (int i = 0; i < 100; ++i) {
        std::string key;
        int value = 0;
        ASSERT_TRUE(DictionaryExtensions::TryPickRandomKey(map, key));
        ASSERT_TRUE(DictionaryExtensions::TryPickRandomValue(map, value));
        keys.insert(key);
        values.insert(value);
    }
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(values.size(), 3u);

    // Starts with leftover values to prove that a failed pick clears the output instead of leaving
    // it as it was.
    std::string key = "stale";
    int value = 9;
    EXPECT_FALSE(DictionaryExtensions::TryPickRandomKey(std::map<std::string, int>{}, key));
    EXPECT_FALSE(DictionaryExtensions::TryPickRandomValue(absent, value));
    EXPECT_EQ(key, "");
    EXPECT_EQ(value, 0);
}

// Indexes out of range and values not found leave the queue as it is, and empty queues are
// accepted.
TEST(QueueExtensions, EditsKeepTheOrderOfTheOthers) {
    std::queue<char> queue(std::deque<char>{'a', 'b', 'c'});
    QueueExtensions::RemoveAt(queue, 1);
    QueueExtensions::RemoveAt(queue, 5);
    QueueExtensions::RemoveAt(queue, -1);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front(), 'a');
    EXPECT_EQ(queue.back(), 'c');

    std::deque<int> deque{1, 2, 3, 2, 4};
    QueueExtensions::MoveHeadToTail(deque);
    EXPECT_EQ(deque, (std::deque<int>{2, 3, 2, 4, 1}));
    // Only the 2 nearest the head goes; the later one keeps its place.
    EXPECT_TRUE(QueueExtensions::Remove(deque, 2));
    EXPECT_EQ(deque, (std::deque<int>{3, 2, 4, 1}));
    EXPECT_FALSE(QueueExtensions::Remove(deque, 9));
    // The list holds values, not indexes: removing 1 and 3 from 3, 2, 4, 1 leaves 2, 4, whereas
    // removing by index would leave 3, 4.
    QueueExtensions::RemoveRange(deque, std::vector<int>{1, 3});
    EXPECT_EQ(deque, (std::deque<int>{2, 4}));

    std::deque<int> empty;
    QueueExtensions::MoveHeadToTail(empty);
    EXPECT_FALSE(QueueExtensions::Remove(empty, 1));
    EXPECT_TRUE(empty.empty());
}

// From the top the stack reads 5, 2, 3, 2, 1. Taking the upper 2 leaves 5, 3, 2, 1; taking the
// lower one would leave 5, 2, 3, 1, so the popped order tells which was removed and that the rest
// were put back in order.
TEST(StackExtensions, RemoveTakesTheTopmostMatchOnly) {
    std::stack<int> stack;
    for (int value : {1, 2, 3, 2, 5})
        stack.push(value);
    EXPECT_FALSE(StackExtensions::Remove(stack, 9));
    EXPECT_EQ(stack.size(), 5u);
    EXPECT_TRUE(StackExtensions::Remove(stack, 2));
    std::vector<int> popped;
    while (!stack.empty()) {
        popped.push_back(stack.top());
        stack.pop();
    }
    EXPECT_EQ(popped, (std::vector<int>{5, 3, 2, 1}));
}

} // namespace
