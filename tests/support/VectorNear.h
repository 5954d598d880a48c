#pragma once
// Expects two vectors to agree per component within a tolerance.

#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace TestSupport {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace TestSupport
