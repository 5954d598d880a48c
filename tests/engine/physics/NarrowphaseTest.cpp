#include "engine/physics/Narrowphase.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Vector2;
using Engine::PhysicsDetail::Box;
using Engine::PhysicsDetail::Circle;
using Engine::PhysicsDetail::Overlap;

namespace {

Box Rotated(Vector2 center, Vector2 half, float degrees) {
    const float r = degrees * Engine::Mathf::Deg2Rad;
    return {center, half, std::cos(r), std::sin(r)};
}

struct CircleBoxCase {
    const char* name;
    Circle circle;
    Box box;
    bool overlap;
};

} // namespace

TEST(Narrowphase, CircleBox) {
    const Box unit{{0, 0}, {1, 1}}; // the square [-1, 1]^2
    const CircleBoxCase cases[] = {
        {"touching the right edge exactly", {{2, 0}, 1}, unit, true},
        {"just off the right edge", {{2.001f, 0}, 1}, unit, false},
        {"touching the top edge exactly", {{0.5f, 3}, 2}, unit, true},
        {"touching a corner exactly (3-4-5)", {{4, 5}, 5}, unit, true},
        {"near a corner but outside it", {{4, 5}, 4.99f}, unit, false},
        {"beside a corner within both slabs' reach", {{1.8f, 1.8f}, 1}, unit, false},
        {"small circle inside the box", {{0.2f, -0.3f}, 0.1f}, unit, true},
        {"box inside a big circle", {{0.5f, 0.5f}, 10}, unit, true},
        {"zero radius on the edge", {{1, 0.5f}, 0}, unit, true},
        {"rotated 45 degrees: corner reaches out", {{1.45f, 0}, 0.1f}, Rotated({0, 0}, {1, 1}, 45), true},
        {"rotated 45 degrees: edge is farther", {{1.3f, 1.3f}, 0.43f}, Rotated({0, 0}, {1, 1}, 45), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Overlap(c.circle, c.box), c.overlap) << c.name;
}

TEST(Narrowphase, CircleCircleAndBoxBox) {
    EXPECT_TRUE(Overlap(Circle{{0, 0}, 1}, Circle{{3, 0}, 2}));      // touching exactly
    EXPECT_FALSE(Overlap(Circle{{0, 0}, 1}, Circle{{3.01f, 0}, 2}));
    EXPECT_TRUE(Overlap(Circle{{0, 0}, 5}, Circle{{1, 1}, 0.5f}));   // one inside the other

    const Box unit{{0, 0}, {1, 1}};
    EXPECT_TRUE(Overlap(unit, Box{{2, 2}, {1, 1}}));                 // corners touch
    EXPECT_FALSE(Overlap(unit, Box{{2.01f, 0}, {1, 1}}));
    EXPECT_TRUE(Overlap(unit, Box{{0, 0}, {3, 0.1f}}));              // crossing, no corner inside
    EXPECT_TRUE(Overlap(unit, Rotated({0, 0}, {1, 1}, 180)));        // half turn stays aligned
    // A diamond beside the square: its tip reaches x = 2 + 0.1 - sqrt(2) ~ 0.69 < 1.
    EXPECT_TRUE(Overlap(unit, Rotated({2.1f, 0}, {1, 1}, 45)));
    // Diagonal neighbours whose bounding boxes overlap but whose shapes do not (needs the
    // rotated box's own axes to separate them).
    EXPECT_FALSE(Overlap(unit, Rotated({2.2f, 2.2f}, {1, 1}, 45)));
}
