// When the play window may rest between frames: never during a run, not just after input or a
// change of screen, and otherwise at the idle rate.
#include "app/IdlePacing.h"

#include <gtest/gtest.h>

namespace {

using Zibber::App::IdlePacing;

constexpr double kRest = 1.0 / IdlePacing::IDLE_FRAME_RATE;

TEST(IdlePacingTest, RestsOnlyWhenNothingMovesAndNoInputIsRecent) {
    IdlePacing pacing;
    EXPECT_EQ(pacing.WaitBefore(0.0, false, -1.0), 0.0) << "the first frames after start-up run at once";
    EXPECT_EQ(pacing.WaitBefore(0.4, false, -1.0), 0.0);
    EXPECT_EQ(pacing.WaitBefore(0.6, false, -1.0), kRest) << "a lobby left alone rests";
    EXPECT_EQ(pacing.WaitBefore(2.0, false, 1.8), 0.0) << "input a moment ago: full rate";
    EXPECT_EQ(pacing.WaitBefore(2.4, false, 1.8), kRest);

    EXPECT_EQ(pacing.WaitBefore(3.0, true, 1.8), 0.0) << "a run never rests";
    EXPECT_EQ(pacing.WaitBefore(9.0, true, 1.8), 0.0);
    EXPECT_EQ(pacing.WaitBefore(10.0, false, 1.8), 0.0) << "the result opens at full rate";
    EXPECT_EQ(pacing.WaitBefore(10.3, false, 1.8), 0.0);
    EXPECT_EQ(pacing.WaitBefore(10.6, false, 1.8), kRest);
}

} // namespace
