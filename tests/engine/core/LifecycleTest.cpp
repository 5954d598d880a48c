/*
 * Drives the engine frame by frame and checks which lifecycle steps run, and in what order, as
 * objects are created, switched, moved and destroyed. Most tests hang Recorder components on
 * objects, advance with Runtime::Step and compare the shared log with an exact list. Take returns
 * the calls logged since the previous Take and empties the log, so a bare Take() discards the
 * set-up calls before the part under test. Callbacks such as onUpdate let a test act from inside a
 * running step. Ref handles show whether an object still exists, which a raw pointer cannot do
 * once a frame has freed it.
 */
#include "CoreFixture.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace CoreTest {
namespace {

using Engine::Destroy;
using Engine::Ref;
using Engine::Runtime;
using Engine::SceneObject;

// Awake and OnEnable run inside AddComponent, while Start waits for the next frame. Each phase
// visits both components before the next phase begins, so b:Update comes before a:LateUpdate.
// Teardown works the same way: both are disabled before either gets OnDestroy.
TEST_F(CoreTest, FrameOrderFromCreationToDestruction) {
    SceneObject* object = SceneObject::Create("A");
    object->AddComponent<Recorder>("a");
    object->AddComponent<Recorder>("b");
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));

    Destroy(object);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
}

TEST_F(CoreTest, ComponentAddedDuringAFrameStartsInTheNextFrame) {
    SceneObject* object = SceneObject::Create("A");
    auto* a = object->AddComponent<Recorder>("a");
    Ref<SceneObject> ref = object->ref();
    bool added = false;
    // The flag limits this to one addition; without it each later Update would add another
    // component and the second list would not match. The newcomer wakes inside a's Update but gets
    // no LateUpdate in that frame, because it has not started yet.
    a->onUpdate = [&] {
        if (!added)
            ref->AddComponent<Recorder>("late");
        added = true;
    };
    Take();
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"}));
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectWakesOnFirstActivationOnly) {
    SceneObject* object = SceneObject::Create("A");
    // Switched off before the component is added, so AddComponent cannot run Awake at once and
    // must leave it for the first activation.
    object->SetActive(false);
    object->AddComponent<Recorder>("a");
    Runtime::Step();
    EXPECT_TRUE(Take().empty());

    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
    // Off and on again without a frame between: Awake is not repeated, and Start is still owed
    // because no frame has run since the object became active. The next Step pays it once.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a:OnDisable", "a:OnEnable"}));
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
}

// Components that could not start yet wait out of the start walk; once enabled they start in
// creation order among the others, in the same frame when a Start ahead of them enabled them,
// as the walk would have met them.
TEST_F(CoreTest, ComponentsEnabledLateStartInCreationOrder) {
    // Made before B, so its component precedes b in creation order although it starts two frames
    // after b. That place decides the order of the later walks: early:Update comes before
    // b:Update.
    SceneObject* idle = SceneObject::Create("Idle");
    idle->SetActive(false);
    idle->AddComponent<Recorder>("early");
    SceneObject::Create("B")->AddComponent<Recorder>("b");
    // Stays inactive to the end of the test, so no call from "late" may appear in an expected
    // list.
    SceneObject* later = SceneObject::Create("Later");
    later->SetActive(false);
    later->AddComponent<Recorder>("late");
    Runtime::Step();
    Runtime::Step();
    Take();

    idle->SetActive(true);
    // Created after Idle was switched on, yet c:Start must follow early:Start: the order comes
    // from creation, not from the moment of enabling.
    SceneObject::Create("C")->AddComponent<Recorder>("c");
    Take();
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"early:Start", "c:Start", "early:Update", "b:Update", "c:Update", "early:LateUpdate",
                             "b:LateUpdate", "c:LateUpdate"}));

    // Enabled by a Start during the walk: one made after that component starts in the same
    // frame, one made before it in the next.
    SceneObject* behind = SceneObject::Create("Behind");
    behind->SetActive(false);
    behind->AddComponent<Recorder>("behind");
    auto* d = SceneObject::Create("D")->AddComponent<Recorder>("d");
    // Holds back d's Start until its callback is in place. The Step below then runs with all three
    // components unable to start, so they have left the start walk before d is enabled.
    d->enabled(false);
    SceneObject* ahead = SceneObject::Create("Ahead");
    ahead->SetActive(false);
    ahead->AddComponent<Recorder>("ahead");
    Runtime::Step();
    const Ref<SceneObject> behindRef = behind->ref(), aheadRef = ahead->ref();
    d->onStart = [&] {
        behindRef->SetActive(true);
        aheadRef->SetActive(true);
    };
    d->enabled(true);
    Take();
    Runtime::Step();
    Calls calls = Take();
    // Captures calls by reference, so after the reassignment below the same helper searches the
    // log of the second frame.
    auto has = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("d:Start"));
    EXPECT_TRUE(has("ahead:Start"));
    EXPECT_FALSE(has("behind:Start"));
    Runtime::Step();
    calls = Take();
    EXPECT_TRUE(has("behind:Start"));
    EXPECT_FALSE(has("ahead:Start"));
}

// A component that never woke gets no OnDisable or OnDestroy either, since those only answer an
// earlier OnEnable or Awake. The object is still freed at the end of the frame, which the empty
// ref shows.
TEST_F(CoreTest, NeverActiveObjectIsDestroyedWithoutSteps) {
    SceneObject* object = SceneObject::Create("A");
    object->SetActive(false);
    object->AddComponent<Recorder>("a");
    Ref<SceneObject> ref = object->ref();
    Destroy(object);
    Runtime::Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, HierarchyChangesEnableAndDisableDescendants) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent->transform());
    SceneObject* grandchild = SceneObject::Create("G", child->transform());
    child->AddComponent<Recorder>("c");
    grandchild->AddComponent<Recorder>("g");
    Take();

    // One switch at the top reaches the whole subtree, parents before children: c is disabled
    // before g. The child's own flag is left alone, so activeSelf stays true while
    // activeInHierarchy turns false.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c:OnDisable", "g:OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // A child switched off stays off when its parent comes back.
    grandchild->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:OnEnable"}));

    // Moving under an inactive parent disables; back to the root enables.
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    // The grandchild moves along too, but its own switch is still off, so neither move produces a
    // call from g.
    child->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Calls{"c:OnDisable"}));
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Calls{"c:OnEnable"}));
}

TEST_F(CoreTest, EnabledSwitchRunsEnableStepsAndSkipsUpdates) {
    SceneObject* object = SceneObject::Create("A");
    auto* a = object->AddComponent<Recorder>("a");
    Take();
    // The second call changes nothing and must not log another OnDisable.
    a->enabled(false);
    a->enabled(false);
    EXPECT_EQ(Take(), (Calls{"a:OnDisable"}));
    Runtime::Step();
    EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";
    a->enabled(true);
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));

    // A component disabled while its object is inactive wakes but does not enable.
    SceneObject* other = SceneObject::Create("B");
    other->SetActive(false);
    auto* b = other->AddComponent<Recorder>("b");
    // Awake depends only on the object being active, while OnEnable also needs the component's own
    // switch. Activating the object therefore yields b:Awake alone.
    b->enabled(false);
    other->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"b:Awake"}));
}

TEST_F(CoreTest, DestroyTearsDownChildrenFirstAndRefsGoNone) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent->transform());
    parent->AddComponent<Recorder>("p");
    auto* c = child->AddComponent<Recorder>("c");
    Ref<SceneObject> parentRef = parent->ref();
    Ref<Recorder> childComponent = c;
    Take();

    // Destroy marks the whole tree at once but frees nothing yet, so parentRef still resolves and
    // both raw pointers may still be read. After the Step below only the refs may be used.
    Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->isDestroying() && child->isDestroying());
    Runtime::Step();
    // Two passes over the tree, each child first: everything is disabled before the first
    // OnDestroy runs, so no component is destroyed while another in the tree is still enabled.
    EXPECT_EQ(Take(), (Calls{"c:OnDisable", "p:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_TRUE(Engine::SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

// Roots of one batch leave the root list as each is torn down: a later one's destroy step sees
// the earlier ones gone and the survivors at their new places, and a root made meanwhile stays.
TEST_F(CoreTest, RootsOfOneBatchLeaveTheRootListInOrder) {
    // Creation order gives the root places A 0, Keep 1, B 2, C 3. Once A is torn down they are
    // Keep 0, B 1, C 2, so a root made at that moment lands at 3. Those places give the first and
    // last values that b's destroy step records.
    SceneObject* a = SceneObject::Create("A");
    SceneObject* keep = SceneObject::Create("Keep");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* c = SceneObject::Create("C");
    a->AddComponent<Recorder>("a");
    auto* rb = b->AddComponent<Recorder>("b");
    c->AddComponent<Recorder>("c");
    Ref<SceneObject> keepRef = keep->ref();
    Ref<SceneObject> made;
    std::vector<int> seen;
    rb->onDestroy = [&] {
        seen.push_back(keepRef->transform()->GetSiblingIndex());
        seen.push_back(static_cast<int>(Engine::SceneManager::GetActiveScene().GetRootGameObjects().size()));
        made = SceneObject::Create("Made")->ref();
        seen.push_back(made->transform()->GetSiblingIndex());
    };
    Runtime::Step();
    Destroy(a);
    Destroy(b);
    Destroy(c);
    Runtime::Step();
    // In b's step: a is gone, Keep is first; b and c are still roots (c not yet torn down), but
    // marked, so the scene lists only Keep; Made comes after Keep, b and c.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
    const auto roots = Engine::SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], keepRef);
    EXPECT_EQ(roots[1], made);
    // B and C have left by now, so Made has moved from place 3 to 1. Moving it to the front must
    // push Keep from 0 to 1.
    EXPECT_EQ(made->transform()->GetSiblingIndex(), 1);
    made->transform()->SetAsFirstSibling();
    EXPECT_EQ(keepRef->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreTest, ComponentDestroyedByAnotherUpdateIsSkippedAndFreed) {
    SceneObject* object = SceneObject::Create("A");
    auto* killer = object->AddComponent<Recorder>("killer");
    Ref<Recorder> victim = object->AddComponent<Recorder>("victim");
    Runtime::Step();
    Take();
    // The victim comes after the killer in the walk, so it is already marked when its turn comes
    // and loses both Update and LateUpdate in this frame. Its OnDisable and OnDestroy still run at
    // the end of the same frame.
    killer->onUpdate = [&] { Destroy(victim); };
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"killer:Update", "killer:LateUpdate", "victim:OnDisable", "victim:OnDestroy"}));
    EXPECT_FALSE(victim);
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    // The slot is reused, but the old reference never resolves to the newcomer.
    auto* fresh = object->AddComponent<Recorder>("fresh");
    EXPECT_FALSE(victim);
    // Compares the handles themselves: a dead handle must not equal a live one, even if both name
    // the same slot.
    EXPECT_NE(Ref<Recorder>(fresh), victim);
}

TEST_F(CoreTest, DestroyStepThatDestroysMoreIsDrainedInTheSameFrame) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* ra = a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    Ref<SceneObject> refB = b->ref();
    // Runs while the end-of-frame teardown is already under way. B is only marked inside A's
    // OnDestroy, so its own OnDisable comes after that call, and it must still be gone when Step
    // returns.
    ra->onDestroy = [&] { Destroy(refB); };
    Take();
    Destroy(a);
    Runtime::Step();
    // A, marked before its first frame, never starts; B runs its frame and goes with A.
    EXPECT_EQ(Take(), (Calls{"b:Start", "b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:OnDisable",
                             "b:OnDestroy"}));
    EXPECT_FALSE(refB);
}

TEST_F(CoreTest, ObjectDestroyedInItsOwnAwakeNeverStarts) {
    SceneObject* object = SceneObject::Create("A");
    Ref<SceneObject> ref = object->ref();
    // The duplicate-singleton pattern: the creation step destroys its own object.
    struct SelfDestroying : Engine::Behaviour {
        void Awake() override { Destroy(sceneObject()); }
        void Start() override { ADD_FAILURE() << "started"; }
    };
    // Awake runs inside AddComponent, so the object is already marked when this call returns. The
    // search below must pass over it at once, without waiting for the frame that frees it.
    object->AddComponent<SelfDestroying>();
    EXPECT_EQ(Engine::FindObjectOfType<SelfDestroying>(), nullptr);
    Runtime::Step();
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, ApplicationMessagesReachActiveObjectsOnly) {
    SceneObject::Create("A")->AddComponent<Recorder>("a");
    SceneObject* off = SceneObject::Create("B");
    off->AddComponent<Recorder>("b");
    // B's component has been awake and enabled before, so only the object's present state keeps
    // the three messages from it.
    off->SetActive(false);
    Take();
    Runtime::SendApplicationPause(true);
    Runtime::SendApplicationPause(false);
    Runtime::SendApplicationQuit();
    EXPECT_EQ(Take(), (Calls{"a:Pause", "a:Resume", "a:Quit"}));
}

TEST_F(CoreTest, TriggerContactsReachLiveComponentsOfActiveObjects) {
    SceneObject* object = SceneObject::Create("A");
    auto* first = object->AddComponent<Recorder>("first");
    auto* disabled = object->AddComponent<Recorder>("disabled");
    Ref<Recorder> victim = object->AddComponent<Recorder>("victim");
    disabled->enabled(false);
    // Changes the component list while the contact is being handed out. The walk must cope with
    // both a removal and an addition, reaching neither a destroyed component nor a stale position.
    first->onTrigger = [&] {
        Destroy(victim);
        Ref<SceneObject>(object)->AddComponent<Recorder>("added");
    };
    Take();
    object->SendTriggerEnter2D(nullptr);
    // Disabled behaviours hear contacts too; one destroyed meanwhile does not; one added
    // meanwhile is awake and does.
    EXPECT_EQ(Take(), (Calls{"first:Trigger", "added:Awake", "added:OnEnable", "disabled:Trigger", "added:Trigger"}));
    // An inactive object silences all its components, whereas a component's own enabled switch
    // does not stop contacts.
    object->SetActive(false);
    Take();
    object->SendTriggerEnter2D(nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, FailingUpdateIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> failures;
    // The handler receives the name of the failed step, and the exception does not leave
    // Runtime::Step.
    Runtime::SetFailureHandler([&](const char* step, std::exception_ptr) { failures.emplace_back(step); });
    SceneObject* object = SceneObject::Create("A");
    auto* a = object->AddComponent<Recorder>("a");
    object->AddComponent<Recorder>("b");
    a->onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    Runtime::Step();
    EXPECT_EQ(failures, (std::vector<std::string>{"Update"}));
    // The failure costs a only the rest of that one call: b still updates, and a itself still gets
    // its LateUpdate. a:Update is in the list because Recorder logs before it runs the callback.
    EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(CoreTest, ResetGivesAFreshWorld) {
    SceneObject* object = SceneObject::Create("A");
    object->AddComponent<Recorder>("a");
    const Ref<SceneObject> ref = object->ref();
    int hookCalls = 0;
    Runtime::AddHook(Engine::FramePhase::Input, [&] { ++hookCalls; });
    Runtime::Step();
    Take();
    // Tears the world down at once, without waiting for a frame, and still runs OnDisable and
    // OnDestroy on what was alive.
    Runtime::Reset();
    EXPECT_EQ(Take(), (Calls{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Engine::SceneManager::GetActiveScene().GetRootGameObjects().empty());
    // A frame of the new world: a surviving hook would raise the count to 2.
    Runtime::Step();
    EXPECT_EQ(hookCalls, 1) << "hooks go with the world";
    EXPECT_EQ(Engine::FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(CoreTest, HooksRunInFramePhaseOrder) {
    SceneObject::Create("A")->AddComponent<Recorder>("a");
    // Gets a:Start out of the way, so the lists below hold only what repeats in each frame.
    Runtime::Step();
    Take();
    // Added out of phase order, so the order in the log can only come from the phases. The Update
    // hook runs after the components' Update calls and before LateUpdate.
    Runtime::AddHook(Engine::FramePhase::Present, [] { Log().push_back("present"); });
    Runtime::AddHook(Engine::FramePhase::Render, [] { Log().push_back("render"); });
    Runtime::AddHook(Engine::FramePhase::Update, [] { Log().push_back("update"); });
    const auto physics = Runtime::AddHook(Engine::FramePhase::Physics, [] { Log().push_back("physics"); });
    Runtime::AddHook(Engine::FramePhase::Input, [] { Log().push_back("input"); });
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"input", "physics", "a:Update", "update", "a:LateUpdate", "render", "present"}));
    EXPECT_TRUE(Runtime::HasHook(physics));
    Runtime::RemoveHook(physics);
    EXPECT_FALSE(Runtime::HasHook(physics));
    Runtime::Step();
    EXPECT_EQ(Take(), (Calls{"input", "a:Update", "update", "a:LateUpdate", "render", "present"}));

    // A frame cannot start inside a frame.
    int frames = -1;
    // The nested Step must do nothing, so the frame count rises by one, not two. Starting frames
    // at -1 shows that the hook really ran: only the refused Run can have set it to 0.
    Runtime::AddHook(Engine::FramePhase::Physics, [&] {
        Runtime::Step();
        frames = Runtime::Run(0);
    });
    const int before = Engine::Time::frameCount();
    Runtime::Step();
    EXPECT_EQ(Engine::Time::frameCount(), before + 1);
    EXPECT_EQ(frames, 0);
}

} // namespace
} // namespace CoreTest
