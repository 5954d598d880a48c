#pragma once
// Internal: the process-wide world behind the object model, the frame loop, time, routines and
// scenes. Other modules use SceneObject.h, Runtime.h, Time.h and Scene.h; tests may reach in.

#include "engine/core/SceneObject.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World {
public:
    static World& Get();

    // ---- objects ----
    SceneObject* CreateObject(std::string name, Transform* parent);
    Component* Attach(SceneObject* object, std::unique_ptr<Component> component);
    void MarkDestroy(SceneObject* object);
    void MarkDestroy(Component* component);
    // Runs the destroy steps of everything marked and frees it, children first, until the queue
    // is empty (destroy steps may mark more).
    void FlushDestroyQueue();
    // Whether anything is marked and waits for FlushDestroyQueue.
    bool destroyPending() const { return !m_destroyQueue.empty(); }
    const std::vector<Component*>& components() const { return m_components; }
    // The root objects in sibling order (torn-down roots already left).
    const std::vector<SceneObject*>& roots() {
        CompactRoots();
        return m_roots;
    }

    // ---- hierarchy and activation ----
    void SetActive(SceneObject* object, bool active);
    void SetEnabled(Component* component, bool enabled);
    void SetParent(Transform* child, Transform* parent, bool worldPositionStays);
    void SetSiblingIndex(Transform* transform, int index);
    int SiblingIndex(const Transform* transform);
    // While suspended, creation and enable steps wait; they run for everything built in the
    // meantime when the outermost suspension ends (a template or scene is whole before Awake).
    void SuspendActivation();
    void ResumeActivation();
    // Brings every component below `object` in line with its active state.
    void Sync(SceneObject* object);

    // ---- frame ----
    void UpdatePhase();
    void LateUpdatePhase();
    void RoutinePhase(bool endOfFrame);
    int frameIndex() const { return m_frameIndex; }
    void BeginFrame() { ++m_frameIndex; m_inFrame = true; }
    void EndFrame() { m_inFrame = false; }
    bool inFrame() const { return m_inFrame; }

    // ---- routines ----
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t routineCount() const;

    // ---- scenes ----
    int activeScene() const { return m_activeScene; }
    int NewSceneHandle() { return m_nextScene++; }
    void activeScene(int handle) { m_activeScene = handle; }
    static constexpr int kDontDestroyScene = 1;
    void MoveToScene(SceneObject* root, int scene);

    // Calls `call` on the component, reporting a failure instead of letting it unwind the loop.
    template <class Fn>
    void Invoke(Component* component, const char* step, Fn&& call);
    void Report(const char* step, std::exception_ptr error);
    std::function<void(const char* step, std::exception_ptr error)> m_reporter;

    // Application-wide messages to the components of active objects (Layout: enabled only).
    enum class Message { Pause, Focus, Quit, Layout };
    void Broadcast(Message message, bool value);

    // Tears down every object (with destroy steps) and routine, for a fresh world.
    void Clear();

private:
    World() = default;
    // Enabled, awake, active and not being destroyed: takes part in the frame.
    static bool Runs(const Component* component);
    void CollectSubtree(SceneObject* object, std::vector<Ref<SceneObject>>& out) const;
    void RecomputeActive(SceneObject* object, bool parentActive);
    void Teardown(SceneObject* object);
    // Marks the object as being destroyed, and its components with it (so that the frame can
    // tell from a component alone whether it still runs).
    static void MarkDestroying(SceneObject* object);
    void CompactRoutines();
    // Drops the roots torn down since the last call from the root list, in one pass.
    void CompactRoots();
    // Takes the object out of the registry (its Refs test false from here) but keeps its memory
    // until ReleaseRetired, so that lists still naming it stay readable until they are compacted.
    void Retire(Object* object);
    // Drops retired objects from the component and routine lists, then frees them.
    void ReleaseRetired();
    void Register(std::unique_ptr<Object> object);
    // Puts a parked component back among the unstarted, in creation order, as it is enabled.
    void Unpark(Component* component);

    std::vector<SceneObject*> m_roots; // may hold torn-down roots until CompactRoots
    bool m_retiredRoots = false;       // some root in m_roots is torn down
    std::vector<Component*> m_components; // creation order
    // Subsets of m_components, also in creation order, so that a frame walks only the components
    // with work in a phase: not yet started, and whose class overrides Update / LateUpdate.
    // A component that cannot start yet (never enabled, on an inactive object) is parked out of
    // m_unstarted by the walk and put back when enabled, so idle components cost no frame.
    std::vector<Component*> m_unstarted;
    size_t m_startAt = 0, m_startEnd = 0; // the start walk's place and end, while it runs
    bool m_starting = false;
    uint64_t m_nextCreation = 1;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<std::unique_ptr<Object>> m_retired; // torn down, freed by ReleaseRetired
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<Ref<SceneObject>> m_suspendedRoots;
    int m_suspend = 0;
    std::vector<Ref<SceneObject>> m_syncScratch; // Sync's subtree buffer, kept between calls
    int m_frameIndex = 0;
    bool m_inFrame = false;
    int m_activeScene = 2;
    int m_nextScene = 3;

    struct RunningRoutine {
        uint64_t id = 0;
        Ref<Behaviour> owner;
        Routine routine;
        bool stopped = false;
        int startedFrame = 0;
    };
    std::vector<std::unique_ptr<RunningRoutine>> m_routines;
    uint64_t m_nextRoutineId = 1;
    int m_routineIteration = 0; // > 0 while a phase walks m_routines
};

template <class Fn>
void World::Invoke(Component* component, const char* step, Fn&& call) {
    try {
        call();
    } catch (...) {
        Report(step, std::current_exception());
    }
}

} // namespace Engine
