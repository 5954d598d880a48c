/*
 * Checks helpers that cast, compare and shuffle lists, and helpers that step groups of coroutines
 * together. Shuffle checks its pointer arguments when called but reads the source only once
 * iteration begins, so the tests cover both moments. The coroutine tests count how often each
 * routine's body runs, which shows that a group keeps going until a pass finds no routine wanting
 * another step.
 */
#include "framework/base/EnumerableExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Tolvan;

TEST(EnumerableExtensions, CastTypesEachElementOrFails) {
    const std::vector<std::any> untyped{1, 2, 3};
    EXPECT_EQ(EnumerableExtensions::Cast<int>(untyped), (std::vector<int>{1, 2, 3}));
    // The string element cannot be read as int, so the whole cast throws rather than skipping it.
    const std::vector<std::any> mixed{1, std::string("two")};
    EXPECT_THROW(EnumerableExtensions::Cast<int>(mixed), std::bad_any_cast);
}

TEST(EnumerableExtensions, MembershipAndSetEquality) {
    const std::vector<int> list{1, 2, 3};
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(EnumerableExtensions::SafeContains(list, 2));
    EXPECT_FALSE(EnumerableExtensions::SafeContains(list, 4));
    // A null list counts as containing nothing instead of being an error.
    EXPECT_FALSE(EnumerableExtensions::SafeContains(absent, 1));

    // Order does not matter here, but a missing or differing element does.
    EXPECT_TRUE(EnumerableExtensions::ContainsEquals(list, std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(EnumerableExtensions::ContainsEquals(list, std::vector<int>{1, 2}));
    EXPECT_FALSE(EnumerableExtensions::ContainsEquals(list, std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(EnumerableExtensions::ContainsEquals(std::vector<int>{}, std::vector<int>{}));
}

TEST(EnumerableExtensions, ShuffleIsAPermutationRepeatableBySeed) {
    std::vector<int> source(20);
    for (int i = 0; i < 20; ++i)
        source[static_cast<std::size_t>(i)] = i;
    const std::vector<int> first = EnumerableExtensions::Shuffle(&source, 42).ToVector();
    const std::vector<int> again = EnumerableExtensions::Shuffle(&source, 42).ToVector();
    const std::vector<int> other = EnumerableExtensions::Shuffle(&source, 43).ToVector();
    EXPECT_EQ(first, again);
    // With 20 elements, two seeds giving the same order, or a seed leaving the source order
    // unchanged, would be a vast coincidence.
    EXPECT_NE(first, other);
    EXPECT_NE(first, source);
    // Sorting back to 0..19 proves that no element was lost or repeated.
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, source);

    std::mt19937 rng(5);
    std::vector<int> drawn;
    for (int value : EnumerableExtensions::Shuffle(&source, &rng))
        drawn.push_back(value);
    EXPECT_EQ(drawn.size(), source.size());

    const std::vector<int> empty;
    // An empty source yields an empty result, while a null one is rejected with an exception.
    EXPECT_TRUE(EnumerableExtensions::Shuffle(&empty).ToVector().empty());
}

TEST(EnumerableExtensions, ShuffleCopiesTheSourceOnlyWhenIterationBegins) {
    std::vector<std::string> source{"a"};
    auto shuffled = EnumerableExtensions::Shuffle(&source, 1);
    // The element added after the call still appears in the result, so the source must stay alive
    // until iteration starts.
    source.push_back("b");
    EXPECT_EQ(shuffled.ToVector().size(), 2u);
}

TEST(EnumerableExtensions, ShuffleNamesTheAbsentArgument) {
    const std::vector<int> source{1};
    const std::vector<int>* absent = nullptr;
    std::mt19937* noRng = nullptr;
    // Returns the exception's message, which is expected to be exactly the name of the null
    // parameter. None of the results is iterated, so the check has to happen in the call itself.
    const auto failure = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure([&] { EnumerableExtensions::Shuffle(absent); }), "source");
    EXPECT_EQ(failure([&] { EnumerableExtensions::Shuffle(absent, 3); }), "source");
    EXPECT_EQ(failure([&] { EnumerableExtensions::Shuffle(&source, noRng); }), "rng");
    std::vector<Engine::Routine>* noRoutines = nullptr;
    EXPECT_EQ(failure([&] { EnumerableExtensions::AdvanceAll(noRoutines); }), "enumerators");
}

// A routine that wants `steps` more steps and counts how often it was advanced.
Engine::Routine Counting(int steps, int* advanced) {
    for (int i = 0; i < steps; ++i) {
        ++*advanced;
        co_yield nullptr;
    }
    // The run that ends the routine is counted as well, so a full run adds steps + 1.
    ++*advanced;
}

TEST(EnumerableExtensions, AdvanceAllStepsEveryRoutineEachCall) {
    int shortCount = 0;
    int longCount = 0;
    std::vector<Engine::Routine> routines;
    routines.push_back(Counting(0, &shortCount));
    routines.push_back(Counting(2, &longCount));
    // The result is true while at least one routine wants more. The longer routine yields on the
    // first two passes and ends on the third, which returns false and brings its count to 3.
    EXPECT_TRUE(EnumerableExtensions::AdvanceAll(routines));
    EXPECT_EQ(shortCount, 1); // done at once, but still advanced alongside the other
    EXPECT_EQ(longCount, 1);
    EXPECT_TRUE(EnumerableExtensions::AdvanceAll(routines));
    EXPECT_FALSE(EnumerableExtensions::AdvanceAll(routines));
    EXPECT_EQ(longCount, 3);
    std::vector<Engine::Routine> none;
    EXPECT_FALSE(EnumerableExtensions::AdvanceAll(none));
}

TEST(EnumerableExtensions, CoWaitEnumeratorsEndsAfterTheFirstStepWithNothingLeft) {
    int a = 0;
    int b = 0;
    std::vector<Engine::Routine> routines;
    routines.push_back(Counting(1, &a));
    routines.push_back(Counting(3, &b));
    // The routines move into the waiting coroutine, but they still write to a and b through
    // pointers, so both must outlive it.
    Engine::Routine wait = EnumerableExtensions::CoWaitEnumerators(std::move(routines));
    int steps = 0;
    while (wait.Step())
        ++steps;
    // Steps 1-3 each find routine b wanting more; step 4 finds none and ends the wait.
    EXPECT_EQ(steps, 3);
    // One yield plus the final run makes 2. Later passes do not raise it, since a finished routine
    // has no body left to run.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_TRUE(wait.done());
}

} // namespace
