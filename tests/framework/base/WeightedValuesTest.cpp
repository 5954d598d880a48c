/*
 * Checks weighted picking over a list of proportional values, and the colour ramp that blends
 * along the same kind of list. The group tests look at the running sums and at how a progress
 * value is turned into an index. The pick tests queue fractions in a scripted subclass, whose
 * DrawProportion turns each into a draw on the total, so a pick can land exactly on a boundary
 * between two entries. Once the queue is empty the real random source takes over, which the
 * frequency check relies on.
 */
#include "framework/base/ProportionalValue.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace Tolvan;

// A pick whose draws are scripted, so boundaries can be hit exactly.
class ScriptedPick : public RandomPick<std::string> {
public:
    explicit ScriptedPick(std::vector<ProportionalValue<std::string>> entries) : m_entries(std::move(entries)) {}
    std::vector<ProportionalValue<std::string>>* listValues() override { return &m_entries; }
    std::deque<float> m_draws; // fractions of the total; empty: the real random source
    std::vector<ProportionalValue<std::string>> m_entries;

protected:
    // The fraction is scaled by the total the group passes in: with weights 1, 0, 3 a scripted
    // 0.25 becomes a draw of exactly 1. Each draw uses up one fraction, so a script needs one for
    // each pick that follows.
    float DrawProportion(float fTotal) override {
        if (m_draws.empty())
            return RandomPick::DrawProportion(fTotal);
        const float fDraw = m_draws.front() * fTotal;
        m_draws.pop_front();
        return fDraw;
    }
};

std::vector<ProportionalValue<std::string>> Weights(std::initializer_list<float> weights) {
    std::vector<ProportionalValue<std::string>> entries;
    // The size is read before the new entry exists, so the first weight gets "v0" and "e0", the
    // second "v1" and "e1".
    for (float w : weights)
        entries.emplace_back(w, "v" + std::to_string(entries.size()), "e" + std::to_string(entries.size()));
    return entries;
}

TEST(ProportionalValueGroup, SumsOnceAndRecordsRunningSums) {
    ScriptedPick group(Weights({1, 0, 3}));
    EXPECT_FLOAT_EQ(group.totalProportion(), 4.0f);
    EXPECT_FLOAT_EQ(group.GetValueInfo(0)->accumProportion(), 1.0f);
    EXPECT_FLOAT_EQ(group.GetValueInfo(1)->accumProportion(), 1.0f);
    EXPECT_FLOAT_EQ(group.GetValueInfo(2)->accumProportion(), 4.0f);

    // The entry goes straight into the list behind the group's back, so the total stays at 4 until
    // Initialize adds the 6.
    group.m_entries.emplace_back(6.0f, "late");
    EXPECT_FLOAT_EQ(group.totalProportion(), 4.0f); // not summed again until asked
    group.Initialize();
    EXPECT_FLOAT_EQ(group.totalProportion(), 10.0f);

    EXPECT_EQ(group.GetValueInfo(3)->value(), "late");
    EXPECT_EQ(group.GetValueInfo(4), nullptr);
    EXPECT_EQ(group.GetValueInfo(-1), nullptr);
    EXPECT_EQ(group.GetValue(9), "");
    EXPECT_EQ(group.GetValue(0), "v0");
}

TEST(ProportionalValueGroup, IndexByProgress) {
    ScriptedPick group(Weights({1, 0, 3, 0}));
    // With a total of 4 and running sums 1, 1, 4, 4, progress 0.25 is 1 and still belongs to entry
    // 0, while 0.26 is 1.04 and passes both sums of 1. Values outside 0..1 end at the first or
    // last weighted entry, not at the trailing zero weight.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.25f, 0}, {0.26f, 2}, {1.0f, 2}, {7.0f, 2}, {-1.0f, 0}};
    for (const auto& [fProgress, index] : cases)
        EXPECT_EQ(group.GetIndex01(fProgress), index) << fProgress;
    ScriptedPick empty({});
    EXPECT_EQ(empty.GetIndex01(0.5f), -1);

    // In float, 0.1 + 0.1 + 0.1 with each weight subtracted again leaves a little above zero.
    ScriptedPick tenths(Weights({0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(tenths.GetIndex01(1.0f), 2);
    tenths.m_draws = {1.0f};
    EXPECT_EQ(tenths.PickIndex(), 2);
}

TEST(RandomPick, DrawsAtBoundariesAndNeverPickZeroWeights) {
    ScriptedPick pick(Weights({1, 0, 3}));
    // Times the total of 4 these become 1, 0, 4 and a hair above 1; the last one must skip the
    // zero weight and reach entry 2.
    pick.m_draws = {0.25f, 0.0f, 1.0f, 0.2500001f};
    EXPECT_EQ(pick.Pick()->name(), "e0"); // a draw of exactly 1 picks the first
    EXPECT_EQ(pick.Pick()->name(), "e0");
    EXPECT_EQ(pick.Pick()->name(), "e2");
    EXPECT_EQ(pick.Pick()->name(), "e2");

    pick.m_draws = {0.25f, 0.5f};
    EXPECT_EQ(pick.PickIndex(), 0);
    EXPECT_EQ(pick.PickIndex(), 2);

    // The script is used up by now, so these draws are random; the fixed seed makes the counts
    // repeat. Weights 1 and 3 of 4 mean about 1000 and 3000 hits, with 120 allowed either way.
    Engine::Random::InitState(99);
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i)
        ++counts[pick.PickIndex()];
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

// A zero weight at the front is reached by a draw of exactly 0, as the running sums say; the
// reward table's pick follows the same rule.
TEST(RandomPick, ZeroWeightAtTheFrontTakesOnlyAZeroDraw) {
    ScriptedPick pick(Weights({0, 1}));
    // PickValue and PickIndex each take a draw of their own, hence the doubled fractions.
    pick.m_draws = {0.0f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(pick.PickValue(), "v0");
    EXPECT_EQ(pick.PickIndex(), 0);
    EXPECT_EQ(pick.PickValue(), "v1");
    EXPECT_EQ(pick.PickIndex(), 1);
}

TEST(RandomPick, WeightlessListsPickTheFirstEntryAndEmptyOnesNothing) {
    ScriptedPick weightless(Weights({0, 0}));
    const ProportionalValue<std::string>* picked = weightless.Pick();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name(), "e0");
    EXPECT_EQ(weightless.PickValue(), "v0");
    EXPECT_EQ(weightless.PickIndex(), 0);
    ScriptedPick empty({});
    // Each form of the pick has its own way of saying nothing was picked: null, no value, or -1.
    EXPECT_EQ(empty.Pick(), nullptr);
    EXPECT_EQ(empty.PickValue(), std::nullopt);
    EXPECT_EQ(empty.PickIndex(), -1);
}

TEST(ColorCalculator, BlendsAlongTheRamp) {
    ColorCalculator ramp;
    EXPECT_EQ(ramp.GetColor(0.5f), Engine::Color::white());
    const Engine::Color red = Engine::Color::red();
    const Engine::Color green = Engine::Color::green();
    const Engine::Color blue = Engine::Color::blue();
    ramp.m_lstColors = {ColorValue(1, red), ColorValue(2, green), ColorValue(1, blue)};
    EXPECT_EQ(ramp.GetColor(0.0f), red);
    EXPECT_EQ(ramp.GetColor(0.25f), red);
    // 0.5 of 4 is 2: halfway through the green entry's span (1 .. 3).
    const Engine::Color half = ramp.GetColor(0.5f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    // 0.9 of 4 is 3.6, inside the last entry's span (3 .. 4), where the colour is plain blue with
    // no green left in it.
    EXPECT_EQ(ramp.GetColor(0.9f), blue);
    EXPECT_EQ(ramp.GetColor(1.0f), blue);
}

} // namespace
