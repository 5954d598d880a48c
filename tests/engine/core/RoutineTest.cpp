/*
 * Checks the frame clock and the coroutines that spread work over frames. A component's
 * StartRoutine runs the first step at once; later frames resume the routine until it ends, fails,
 * is stopped or its owner is switched off or destroyed. What it yields decides when it goes on:
 * nullptr waits for the next frame, a wait object for its time or phase, and another Routine is
 * run inside it. A Routine can also be advanced by hand through Step, with no owner at all.
 * Routines report through references to the tests' variables, which must outlive them.
 */
#include "CoreFixture.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace CoreTest {
namespace {

using Engine::Routine;
using Engine::Runtime;
using Engine::SceneObject;
using Engine::Time;

// Counts its own steps and never ends by itself. The coroutine keeps only the reference, so the
// int must live until the routine has been stopped.
Routine CountFrames(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

// seconds is copied into the coroutine's frame, but done stays a reference to the caller's flag.
// The flag is set only when the routine is resumed after the wait.
Routine WaitGame(float seconds, bool& done) {
    co_yield Engine::WaitForSeconds{seconds};
    done = true;
}

Routine WaitReal(float seconds, bool& done) {
    co_yield Engine::WaitForSecondsRealtime{seconds};
    done = true;
}

TEST_F(CoreTest, TimeAdvancesPerFrameAndFollowsTheScale) {
    Runtime::Step();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60, 1e-6f);
    Time::timeScale(0.5f);
    Runtime::Step();
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6f);
    // The first frame adds 1/60 s and the second, at half scale, 0.5/60, which makes 1.5/60. The
    // third frame runs at scale 0 and adds nothing, while real time counts all three in full.
    EXPECT_NEAR(Time::time(), 1.5f / 60, 1e-6f);
    Time::timeScale(0.0f);
    Runtime::Step();
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 1.5f / 60, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0f / 60, 1e-6f);
    Time::timeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale is refused";

    // Game time is sampled once per frame: reading it during the frame gives the frame's start.
    Time::timeScale(1.0f);
    std::vector<float> seen;
    auto* recorder = SceneObject::Create("R")->AddComponent<Recorder>("r");
    recorder->onUpdate = [&] { seen.push_back(Time::time()); };
    recorder->onLateUpdate = [&] { seen.push_back(Time::time()); };
    Runtime::Step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(CoreTest, RoutineStepsOncePerFrameAfterUpdates) {
    auto* owner = SceneObject::Create("A")->AddComponent<Recorder>("a");
    int steps = 0;
    const auto handle = owner->StartRoutine(CountFrames(steps));
    EXPECT_EQ(steps, 1) << "the first step runs inside StartRoutine";
    ASSERT_TRUE(owner->IsRoutineRunning(handle));
    for (int i = 0; i < 3; ++i)
        Runtime::Step();
    // One step inside StartRoutine and one in each of three frames.
    EXPECT_EQ(steps, 4);
    owner->StopRoutine(handle);
    Runtime::Step();
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(owner->IsRoutineRunning(handle));

    // Started from Update, it does not take a second step in the same frame.
    int fromUpdate = 0;
    bool started = false;
    // The flag keeps later Updates from starting further routines, which would raise the same
    // counter.
    owner->onUpdate = [&] {
        if (!started)
            owner->StartRoutine(CountFrames(fromUpdate));
        started = true;
    };
    Runtime::Step();
    EXPECT_EQ(fromUpdate, 1);
    Runtime::Step();
    EXPECT_EQ(fromUpdate, 2);
}

TEST_F(CoreTest, RoutinesStopOnDisableDeactivateAndDestroy) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*, Recorder*)> stop;
    };
    const Case cases[] = {
        {"disable", [](SceneObject*, Recorder* r) { r->enabled(false); }},
        {"deactivate", [](SceneObject* o, Recorder*) { o->SetActive(false); }},
        {"deactivate parent", [](SceneObject* o, Recorder*) { o->transform()->parent()->sceneObject()->SetActive(false); }},
        {"destroy", [](SceneObject* o, Recorder*) { Engine::Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("P");
        SceneObject* object = SceneObject::Create("A", parent->transform());
        auto* owner = object->AddComponent<Recorder>("a");
        const Engine::Ref<Recorder> ownerRef = owner;
        const Engine::Ref<SceneObject> objectRef = object;
        int steps = 0;
        const auto handle = owner->StartRoutine(CountFrames(steps));
        Runtime::Step();
        c.stop(object, owner);
        Runtime::Step();
        Runtime::Step();
        // One step inside StartRoutine and one in the first frame; the two frames after the stop
        // add none.
        EXPECT_EQ(steps, 2);
        // Asks the world rather than the owner, because in the destroy case the owner has been
        // freed by now.
        EXPECT_FALSE(Engine::World::Get().IsRoutineRunning(handle));
        // Switching back on does not resume it.
        if (ownerRef) {
            // Not reached in the destroy case, where ownerRef is none. Whichever switch the case
            // turned off, all of them are on after these calls.
            ownerRef->enabled(true);
            parent->SetActive(true);
            objectRef->SetActive(true);
            Runtime::Step();
            EXPECT_EQ(steps, 2);
        }
        Engine::Destroy(parent);
        Runtime::Step();
    }
    // Its creation step can start one already.
    struct StartsInAwake : Engine::Behaviour {
        int steps = 0;
        // The counter is a member, so it lives as long as the component whose end stops the
        // routine.
        void Awake() override { StartRoutine(CountFrames(steps)); }
    };
    auto* early = SceneObject::Create("Early")->AddComponent<StartsInAwake>();
    Runtime::Step();
    // One step inside Awake and one in the frame.
    EXPECT_EQ(early->steps, 2);

    // An inactive behaviour cannot start one.
    SceneObject* off = SceneObject::Create("Off");
    auto* idle = off->AddComponent<Recorder>("idle");
    off->SetActive(false);
    int steps = 0;
    // The refused start gives back a handle that tests false, and the body is never entered, so
    // steps stays 0.
    EXPECT_FALSE(idle->StartRoutine(CountFrames(steps)));
    EXPECT_EQ(steps, 0);
}

TEST_F(CoreTest, GameTimeWaitsFreezeAtScaleZeroRealTimeWaitsRunOn) {
    auto* owner = SceneObject::Create("A")->AddComponent<Recorder>("a");
    bool gameDone = false, realDone = false;
    owner->StartRoutine(WaitGame(0.1f, gameDone));
    owner->StartRoutine(WaitReal(0.1f, realDone));
    Time::timeScale(0.0f);
    // Twelve frames are 0.2 s of real time, well past the 0.1 s wait, but add no game time. The
    // game wait must then still need its full 0.1 s once the scale is back at 1.
    for (int i = 0; i < 12; ++i)
        Runtime::Step();
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    Time::timeScale(1.0f);
    for (int i = 0; i < 5; ++i)
        Runtime::Step();
    EXPECT_FALSE(gameDone) << "0.1 s of game time takes 6 frames at 1/60 s";
    Runtime::Step();
    EXPECT_TRUE(gameDone);
}

TEST_F(CoreTest, EndOfFrameWaitResumesAfterRendering) {
    auto* owner = SceneObject::Create("A")->AddComponent<Recorder>("a");
    Runtime::Step();
    Runtime::AddHook(Engine::FramePhase::Render, [] { Log().push_back("render"); });
    Runtime::AddHook(Engine::FramePhase::Present, [] { Log().push_back("present"); });
    // The lambda captures nothing on purpose: it is a temporary that dies after this statement,
    // and a resumed coroutine would reach captures through the dead closure.
    owner->StartRoutine([]() -> Routine {
        Log().push_back("before");
        co_yield Engine::WaitForEndOfFrame{};
        Log().push_back("end of frame");
    }());
    // Drops "before", which was logged inside StartRoutine.
    Take();
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate", "render", "end of frame", "present"}));
}

TEST_F(CoreTest, NestedRoutineAdvancesOneStepPerOuterStep) {
    std::vector<std::string> trace;
    auto inner = [&trace]() -> Routine {
        trace.push_back("inner 1");
        co_yield nullptr;
        trace.push_back("inner 2");
    };
    // Captures are reached through the closure objects, so inner and outer must both outlive the
    // routine; as locals of the test they do.
    auto outer = [&trace, inner]() -> Routine {
        trace.push_back("outer start");
        co_yield inner();
        trace.push_back("outer end");
    };
    // Advanced by hand, as the framework's runners do.
    Routine routine = outer();
    // Yielding the inner routine runs its first step within the same outer step. When the inner
    // one finishes, the outer goes straight on, so two calls cover both bodies and the second
    // already returns false.
    EXPECT_TRUE(routine.Step());
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner 1"}));
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner 1", "inner 2", "outer end"}));
    EXPECT_TRUE(routine.done());
    EXPECT_FALSE(routine.Step());
}

TEST_F(CoreTest, FailingRoutineIsReportedAndEnds) {
    std::vector<std::string> failures;
    Runtime::SetFailureHandler([&](const char* step, std::exception_ptr) { failures.emplace_back(step); });
    auto* owner = SceneObject::Create("A")->AddComponent<Recorder>("a");
    const auto handle = owner->StartRoutine([]() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("boom");
    }());
    // The first step ended normally inside StartRoutine, so the throw happens in this frame and
    // goes to the failure handler.
    Runtime::Step();
    EXPECT_EQ(failures, (std::vector<std::string>{"routine"}));
    EXPECT_FALSE(owner->IsRoutineRunning(handle));

    // By hand, the failure passes to the caller.
    Routine byHand = []() -> Routine {
        throw std::runtime_error("boom");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would happen in
        // the call itself, before byHand exists.
        co_return;
    }();
    EXPECT_THROW(byHand.Step(), std::runtime_error);
    EXPECT_TRUE(byHand.done());
}

TEST_F(CoreTest, RoutineThatStopsItsOwnerMidStepIsSafe) {
    auto* owner = SceneObject::Create("A")->AddComponent<Recorder>("a");
    int after = 0;
    // The owner and the counter are passed as parameters, which are kept in the coroutine's frame,
    // rather than captured by this temporary lambda.
    owner->StartRoutine([](Recorder* self, int& count) -> Routine {
        co_yield nullptr;
        self->StopAllRoutines();
        ++count; // still runs: the frame is only freed after the step returns
        co_yield nullptr;
        ++count;
    }(owner, after));
    Runtime::Step();
    Runtime::Step();
    // The first frame raises the count to 1; the second would make it 2 if the routine were still
    // running.
    EXPECT_EQ(after, 1);
}

Routine CoNamedAfterItsText(const char* text) {
    (void)text;
    co_return;
}

TEST_F(CoreTest, ARoutineKnowsTheNameOfTheFunctionThatMadeIt) {
    int steps = 0;
    Routine counting = CountFrames(steps);
    EXPECT_STREQ(counting.name(), "CountFrames");
    counting.Step();
    EXPECT_STREQ(counting.name(), "CountFrames") << "and keeps it while it runs";
    EXPECT_STREQ(CoNamedAfterItsText("text").name(), "CoNamedAfterItsText")
        << "an argument is not taken as the name";
    // A default-constructed Routine has no function behind it and answers with a fixed word rather
    // than null.
    EXPECT_STREQ(Routine().name(), "none");
}

} // namespace
} // namespace CoreTest
