/*
 * Runs coroutines on a RoutineBehaviour and checks when their steps, finish handlers, refusals and
 * failures take effect. StartCo takes the first step itself and every further step needs a frame
 * from Frames(), so a counter passed by reference shows how far a routine got. A runner holds one
 * routine with its handler, and both are released when the routine ends, fails, is stopped or its
 * runner is switched off. The later tests go through ManagedRoutine and RoutineBehaviourExtension,
 * which put the same behaviour behind a host argument or a lazily filled Ref field.
 */
#include "RoutinesFixture.h"

#include "engine/core/SceneObject.h"
#include "framework/routines/ManagedRoutine.h"
#include "framework/routines/RoutineBehaviour.h"
#include "framework/routines/RoutineBehaviourExtension.h"

#include <stdexcept>

namespace RoutinesTest {
namespace {

using Engine::Ref;
using Engine::Routine;
using Engine::SceneObject;
using Engine::Time;
using Tolvan::ManagedRoutine;
using Tolvan::RoutineBehaviour;
using Tolvan::RoutineBehaviourExtension;

// Counts its steps; ends after `length` of them.
Routine CoCount(int& steps, int length) {
    for (;;) {
        ++steps;
        // The length is tested before the yield, so the routine ends inside its last step and not
        // a frame later. With length 3 the steps fall at the start, in frame 1 and in frame 2;
        // with length 1 it ends without ever being suspended.
        if (steps >= length)
            co_return;
        co_yield nullptr;
    }
}

// Never ends by itself. The body does not begin when the coroutine is created, so a counter still
// at 0 proves that a runner refused it.
Routine CoOther(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

// The yield lets StartCo return normally first, so the exception is thrown while a frame is being
// run and has no caller in the test to reach.
Routine CoFailAtSecondStep() {
    co_yield nullptr;
    throw std::runtime_error("broken");
}

// Puts the runner on a scene object of its own, so two runners in one test stay independent. The
// object's name is what the log lines show in brackets.
RoutineBehaviour* NewRunner(const char* name = "Runner") {
    return SceneObject::Create(name)->AddComponent<RoutineBehaviour>();
}

TEST_F(RoutinesTest, StartCoRunsTheFirstStepAtOnceAndCallsTheFinishHandlerOnceAtTheEnd) {
    RoutineBehaviour* runner = NewRunner();
    int steps = 0;
    int finished = 0;
    const auto handle = runner->StartCo(CoCount(steps, 3), [&] { ++finished; });
    // The handle is true because the routine is still suspended after its first step; compare the
    // routine of length 1 below.
    EXPECT_TRUE(handle);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(runner->isRunning());
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner->isRunning());
    EXPECT_FALSE(runner->IsRoutineRunning(handle));
    // Idle frames and a stop with finish are the two ways a handler kept by mistake could be
    // called a second time.
    Frames(2);
    EXPECT_EQ(finished, 1);
    runner->StopCo(true);
    EXPECT_EQ(finished, 1) << "a routine that ended has nothing left to stop";
}

TEST_F(RoutinesTest, StartCoOnABusyRunnerIsRefusedAndLogsBothRoutines) {
    RoutineBehaviour* runner = NewRunner("Busy");
    int first = 0;
    int second = 0;
    int refusedFinished = 0;
    runner->StartCo(CoCount(first, 100));
    // Drops whatever was logged so far, so the count below covers the refusal alone.
    Lines().clear();
    EXPECT_FALSE(runner->StartCo(CoOther(second), [&] { ++refusedFinished; }));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("RoutineBehaviour.StartCo()"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("[Busy]"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("[CoCount]"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("[CoOther]"), std::string::npos) << Lines()[0];
    Frames(2);
    // One step at the start plus one in each of two frames makes 3.
    EXPECT_EQ(first, 3) << "the running routine goes on";
    EXPECT_EQ(second, 0) << "the refused routine never runs";
    // The running routine was started without a handler. Had the refused request stored its own,
    // this stop would call it.
    runner->StopCo(true);
    EXPECT_EQ(refusedFinished, 0) << "the refused routine's handler is never called";
}

TEST_F(RoutinesTest, ARoutineThatEndsInItsFirstStepLeavesNothingKept) {
    RoutineBehaviour* runner = NewRunner();
    int steps = 0;
    int finished = 0;
    // The handler runs before StartCo returns. A false result therefore means that nothing is left
    // running, which is also the answer to a refused start; only the handler's call tells the two
    // apart.
    EXPECT_FALSE(runner->StartCo(CoCount(steps, 1), [&] { ++finished; }));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner->isRunning());
    runner->StopCo(true);
    EXPECT_EQ(finished, 1);
    int next = 0;
    EXPECT_TRUE(runner->StartCo(CoCount(next, 5))) << "the runner is free again";
}

TEST_F(RoutinesTest, StopCoWithFinishCallsTheHandlerOnceAndStopWithoutFinishCallsNone) {
    RoutineBehaviour* runner = NewRunner();
    int steps = 0;
    int finished = 0;
    runner->StartCo(CoCount(steps, 100), [&] { ++finished; });
    runner->StopCo(true);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner->isRunning());
    runner->StopCo(true);
    EXPECT_EQ(finished, 1) << "a second stop does nothing";
    Frames(2);
    EXPECT_EQ(steps, 1) << "a stopped routine takes no more steps";

    // The counter is not reset, so this routine goes from 1 to 2, still far from its length of
    // 100.
    runner->StartCo(CoCount(steps, 100), [&] { ++finished; });
    runner->StopCo(false);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(runner->isRunning());

    // Switching the runner off stops the routine without its handler, which is not called later.
    steps = 0;
    runner->StartCo(CoCount(steps, 100), [&] { ++finished; });
    runner->enabled(false);
    EXPECT_FALSE(runner->isRunning());
    // Enabling again does not resume the routine: after two more frames the counter still shows
    // only the first step.
    runner->enabled(true);
    Frames(2);
    EXPECT_EQ(steps, 1);
    // Shows that switching off dropped the handler instead of keeping it for a later stop; the
    // count of 1 comes from the first stop in this test.
    runner->StopCo(true);
    EXPECT_EQ(finished, 1);
}

TEST_F(RoutinesTest, AFinishHandlerMayStartTheNextRoutineOnTheSameRunner) {
    RoutineBehaviour* runner = NewRunner();
    int steps = 0;
    int nextSteps = 0;
    int nextFinished = 0;
    // Called while the runner is still busy ending the previous routine. The runner must have let
    // go of the old routine and handler by then: otherwise this start would be refused, or
    // clearing the old handler afterwards would wipe out the new one.
    auto startNext = [&] { runner->StartCo(CoCount(nextSteps, 100), [&] { ++nextFinished; }); };

    // From a stop with finish: the next routine keeps its own handler.
    runner->StartCo(CoCount(steps, 100), startNext);
    runner->StopCo(true);
    ASSERT_TRUE(runner->isRunning());
    // The next routine took its first step inside StopCo, without a frame.
    EXPECT_EQ(nextSteps, 1);
    // Must reach the second handler. If startNext were still stored, another routine would start
    // and nextFinished would stay 0.
    runner->StopCo(true);
    EXPECT_EQ(nextFinished, 1);

    // From a natural end.
    nextSteps = 0;
    steps = 0;
    runner->StartCo(CoCount(steps, 2), startNext);
    Frames(1);
    EXPECT_TRUE(runner->isRunning());
    // The first routine ends in its second step, during this frame, and the handler starts the
    // next one in the same frame. The new routine gets its first step there and must wait for the
    // following frame to take its second.
    EXPECT_EQ(nextSteps, 1);
    Frames(1);
    EXPECT_EQ(nextSteps, 2);
}

TEST_F(RoutinesTest, AFailingRoutineIsReportedAndFreesItsRunner) {
    RoutineBehaviour* runner = NewRunner();
    int finished = 0;
    runner->StartCo(CoFailAtSecondStep(), [&] { ++finished; });
    Frames(1);
    // The fixture's failure handler records the name of the step that failed. A single entry shows
    // that the exception was reported once and did not escape from the frame loop.
    EXPECT_EQ(Failures(), std::vector<std::string>{"routine"});
    EXPECT_FALSE(runner->isRunning());
    EXPECT_EQ(finished, 0) << "a failed routine did not finish";
    int steps = 0;
    EXPECT_TRUE(runner->StartCo(CoCount(steps, 5)));
}

TEST_F(RoutinesTest, WaitsEndWhenTheirEndTimeIsReachedAndGameTimeStopsAtScaleZero) {
    struct Case {
        float seconds;
        int framesToEnd; // 0: ends at the first step
    };
    // A wait is over in the frame that reaches its end time, not in the one after: 0.125 seconds
    // end in the first frame and 0.5 in the fourth. Zero and negative waits are already over at
    // the first step.
    const Case cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.125f, 1}, {0.5f, 4}};
    for (const Case& c : cases) {
        for (bool unscaled : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.seconds << (unscaled ? " unscaled" : " game"));
            // A new runner for each case, so a wait that failed to end could not make the next
            // start be refused.
            RoutineBehaviour* runner = NewRunner();
            Routine wait = unscaled ? RoutineBehaviour::CoWaitForUnscaledSeconds(c.seconds)
                                    : RoutineBehaviour::CoWaitForSeconds(c.seconds);
            runner->StartCo(std::move(wait));
            // Checking before each frame proves that the wait does not end early, and the check
            // after the loop that it does not end late. With framesToEnd at 0 the loop is skipped
            // and StartCo alone must have finished the wait.
            for (int frame = 0; frame < c.framesToEnd; ++frame) {
                EXPECT_TRUE(runner->isRunning()) << "frame " << frame;
                Frames(1);
            }
            EXPECT_FALSE(runner->isRunning());
        }
    }

    // Both runners wait equally long, so only the choice of clock can make them differ.
    Time::timeScale(0.0f);
    RoutineBehaviour* game = NewRunner();
    RoutineBehaviour* unscaled = NewRunner();
    game->StartCo(RoutineBehaviour::CoWaitForSeconds(0.25f));
    unscaled->StartCo(RoutineBehaviour::CoWaitForUnscaledSeconds(0.25f));
    Frames(2);
    EXPECT_FALSE(unscaled->isRunning());
    Frames(20);
    EXPECT_TRUE(game->isRunning()) << "game time is frozen at scale 0";
    // With the scale restored, the frozen wait ends within two frames, the same number the
    // unscaled one was given.
    Time::timeScale(1.0f);
    Frames(2);
    EXPECT_FALSE(game->isRunning());
}

TEST_F(RoutinesTest, ManagedRoutineRunsOnTheNamedBehaviour) {
    RoutineBehaviour* host = NewRunner("Host");
    ManagedRoutine managed;
    int steps = 0;
    int finished = 0;
    // Without a host nothing can run, so the start is refused before the first step and the
    // handler is not called.
    EXPECT_FALSE(managed.StartRoutine(nullptr, CoCount(steps, 5), [&] { ++finished; }));
    EXPECT_EQ(steps, 0);
    managed.StopRoutine(nullptr);
    EXPECT_EQ(finished, 0);

    EXPECT_TRUE(managed.StartRoutine(host, CoCount(steps, 5), [&] { ++finished; }));
    EXPECT_TRUE(managed.isRunning());
    Lines().clear();
    int other = 0;
    EXPECT_FALSE(managed.StartRoutine(host, CoOther(other)));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("[Host]"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("[CoCount]"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[0].find("[CoOther]"), std::string::npos) << Lines()[0];
    EXPECT_EQ(other, 0);

    // StopRoutine takes no finish flag; it calls the handler as StopCo(true) does.
    managed.StopRoutine(host);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(managed.isRunning());
    managed.StopRoutine(host);
    EXPECT_EQ(finished, 1) << "the handler is forgotten after the stop";

    // A wait of 0 or less ends at its first step.
    EXPECT_FALSE(managed.StartRoutine(host, ManagedRoutine::CoWaitForSeconds(0.0f), [&] { ++finished; }));
    // One call from the stop above and one made inside StartRoutine by the wait that ended at
    // once.
    EXPECT_EQ(finished, 2);
}

TEST_F(RoutinesTest, AManagedRoutineGoesOnAfterItsManagerIsGone) {
    RoutineBehaviour* host = NewRunner();
    auto managed = std::make_unique<ManagedRoutine>();
    int steps = 0;
    int finished = 0;
    managed->StartRoutine(host, CoCount(steps, 3), [&] { ++finished; });
    // The manager goes after the first step. Steps two and three still run in the next two frames,
    // so the routine and its handler must live on the host; the third frame shows that the handler
    // is not called again.
    managed.reset();
    Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(finished, 1);
}

TEST_F(RoutinesTest, RunnerFieldsAreFilledOnFirstUseAndAgainAfterTheRunnerIsDestroyed) {
    SceneObject* object = SceneObject::Create("Owner");
    Ref<RoutineBehaviour> runner;
    // Asking about an empty field answers false and does not create a runner.
    EXPECT_FALSE(RoutineBehaviourExtension::IsRunning(runner));
    // The cast gives the null owner a type. With no object to add a runner to, the result is null.
    EXPECT_EQ(RoutineBehaviourExtension::SafeRoutineBehaviour(static_cast<SceneObject*>(nullptr), runner),
              nullptr);

    // A stop alone creates the runner.
    RoutineBehaviourExtension::SafeStopCo(object, runner, true);
    RoutineBehaviour* first = runner.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject(), object);

    int steps = 0;
    RoutineBehaviour* owner = object->GetComponent<RoutineBehaviour>();
    // Here the owner is a component instead of a scene object. The filled field decides, so no
    // second runner is added to the object.
    EXPECT_TRUE(RoutineBehaviourExtension::SafeStartCo(owner, runner, CoCount(steps, 100)));
    EXPECT_EQ(runner.Get(), first) << "the field's runner is reused";
    EXPECT_TRUE(RoutineBehaviourExtension::IsRunning(runner));
    EXPECT_EQ(object->GetComponents<RoutineBehaviour>().size(), 1u);

    Engine::Destroy(first);
    Frames(1);
    EXPECT_FALSE(RoutineBehaviourExtension::IsRunning(runner));
    // Keeps the old reference for comparison. References are compared below because a raw address
    // could be reused by the new component.
    Ref<RoutineBehaviour> same = runner;
    RoutineBehaviourExtension::SafeStartCo(object, runner, CoCount(steps, 100));
    EXPECT_NE(runner, same) << "a destroyed runner is replaced";
    EXPECT_TRUE(RoutineBehaviourExtension::IsRunning(runner));
}

} // namespace
} // namespace RoutinesTest
