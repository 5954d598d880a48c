/*
 * Keeps the scene tree and drives its components through creation, activation, frame steps,
 * routines and destruction. Attach and the hierarchy calls lead to Sync, which compares each
 * component's flags with the live state and calls Awake, OnEnable or OnDisable as due; UpdatePhase
 * gives Start later. Destruction has two stages: MarkDestroy flags and queues, then
 * FlushDestroyQueue runs the last steps, retires the objects and has ReleaseRetired free them.
 * Component steps can change the tree or the lists while a loop runs, so the loops index live
 * lists, hold Refs and re-check flags after a call.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Engine {

World& World::Get() {
    // Never destroyed, like the registry: see Object.h.
    static World* world = new World();
    return *world;
}

namespace detail {
const std::vector<Component*>& AllComponents() { return World::Get().components(); }
} // namespace detail

// ---- registry ----

void World::Register(std::unique_ptr<Object> object) {
    // Slots freed by Retire are reused, the latest first. Retire has already raised the slot's
    // generation, so an old handle to the same slot no longer matches: slot 7 retired at
    // generation 1 comes back as {7, 2}.
    auto& slots = detail::Registry::Slots();
    auto& free = detail::Registry::FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    // The handle has to be written before the move on the next line empties `object`.
    object->m_handle = Handle{slot, slots[slot].generation};
    slots[slot].owner = std::move(object);
}

// ---- creation ----

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> owned(new SceneObject());
    SceneObject* object = owned.get();
    object->m_name = std::move(name);
    object->m_scene = m_activeScene;
    object->m_activeInHierarchy = true;
    Register(std::move(owned));

    // The transform is registered and stored first in the object's own component list, but not in
    // the world's lists, so the frame phases and Broadcast do not meet it, and Sync skips it by
    // m_isTransform.
    auto transform = std::make_unique<Transform>();
    Transform* raw = transform.get();
    raw->m_isTransform = true;
    raw->m_object = object;
    raw->m_bornFrame = m_frameIndex;
    Register(std::move(transform));
    object->m_transform = raw;
    object->m_components.push_back(raw);

    // A new object starts as a root even when it has a parent, because SetParent expects to unlink
    // it from somewhere. SetParent also hands it the parent's scene and active state, and `false`
    // leaves the local position, rotation and scale as they are.
    m_roots.push_back(object);
    if (parent != nullptr)
        SetParent(raw, parent, false);
    return object;
}

Component* World::Attach(SceneObject* object, std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_object = object;
    // A component added to a dying object takes over the mark at once, so Runs refuses it;
    // Teardown's repeated passes pick it up.
    raw->m_objectDestroying = object->m_destroying;
    raw->m_bornFrame = m_frameIndex;
    // Creation numbers only grow, and new components go to the back of m_unstarted, which keeps
    // that list sorted for the binary search in Unpark.
    raw->m_creation = m_nextCreation++;
    Register(std::move(component));
    object->m_components.push_back(raw);
    m_components.push_back(raw);
    m_unstarted.push_back(raw);
    if (raw->m_hasUpdate)
        m_updaters.push_back(raw);
    if (raw->m_hasLateUpdate)
        m_lateUpdaters.push_back(raw);
    // While activation is suspended the object is only recorded, and ResumeActivation syncs it
    // later.
    if (m_suspend > 0) {
        m_suspendedRoots.emplace_back(object);
        return raw;
    }
    // The creation step may destroy it; it stays allocated until the end of the frame anyway.
    if (object->m_activeInHierarchy)
        Sync(object);
    return raw;
}

// ---- activation ----

void World::RecomputeActive(SceneObject* object, bool parentActive) {
    // Only flags change here and no step is called. Callers run Sync afterwards, so the first step
    // called already sees the whole subtree in its new state.
    object->m_activeInHierarchy = parentActive && object->m_activeSelf;
    for (Transform* child : object->m_transform->m_children)
        RecomputeActive(child->m_object, object->m_activeInHierarchy);
}

void World::CollectSubtree(SceneObject* object, std::vector<Ref<SceneObject>>& out) const {
    // Parents come before their children in `out`. Refs are stored rather than pointers because
    // the steps run over this list may retire some of its objects.
    out.emplace_back(object);
    for (Transform* child : object->m_transform->m_children)
        CollectSubtree(child->m_object, out);
}

void World::SuspendActivation() { ++m_suspend; }

void World::ResumeActivation() {
    // Suspensions nest: only the call that brings the count to 0 goes on, and a call without a
    // matching suspend does nothing.
    if (m_suspend == 0 || --m_suspend > 0)
        return;
    std::vector<Ref<SceneObject>> pending;
    // Swapping first gives later recordings an empty list, so a step that suspends again does not
    // alter the one being walked.
    pending.swap(m_suspendedRoots);
    // Only the topmost of each recorded tree: a sync covers the whole subtree below it.
    std::vector<SceneObject*> tops;
    for (const auto& ref : pending) {
        SceneObject* object = ref.Get();
        if (object == nullptr)
            continue;
        bool covered = false;
        for (SceneObject*& top : tops) {
            if (object->m_transform->IsChildOf(top->m_transform)) {
                covered = true;
                break;
            }
            // An ancestor recorded after its descendant takes the descendant's place: recording a
            // child and then its parent leaves the parent alone in `tops`.
            if (top->m_transform->IsChildOf(object->m_transform)) {
                top = object;
                covered = true;
                break;
            }
        }
        if (!covered)
            tops.push_back(object);
    }
    // Syncing one tree may destroy another, so the remaining tops are held as Refs and looked up
    // again before use.
    std::vector<Ref<SceneObject>> roots(tops.begin(), tops.end());
    for (const auto& ref : roots)
        if (SceneObject* object = ref.Get())
            Sync(object);
}

// Brings every component under `root` in line with its object's active state and its own enabled
// flag. m_awoken and m_enableCalled record what has been called already, so a second sync with
// nothing changed calls nothing.
void World::Sync(SceneObject* root) {
    if (m_suspend > 0) {
        m_suspendedRoots.emplace_back(root);
        return;
    }
    // The buffer of the last sync is reused, so toggling objects (pooled bullets) allocates
    // nothing once warm; a nested sync finds it taken and uses a fresh one.
    std::vector<Ref<SceneObject>> subtree;
    subtree.swap(m_syncScratch);
    subtree.clear();
    CollectSubtree(root, subtree);
    for (const auto& ref : subtree) {
        // Each call below may change the hierarchy; re-read everything from live state.
        for (size_t i = 0;; ++i) {
            // Looked up again for each component, because the step before may have retired the
            // object or changed its component list.
            SceneObject* object = ref.Get();
            if (object == nullptr || i >= object->m_components.size())
                break;
            Component* component = object->m_components[i];
            if (component->m_isTransform)
                continue;
            const bool alive = !component->m_destroying && !object->m_destroying;
            // The enabled flag is not tested, so a disabled component on an active object still
            // gets Awake. The mark is set before the call because Awake may lead to a nested Sync,
            // which would otherwise call it a second time.
            if (object->m_activeInHierarchy && alive && !component->m_awoken) {
                component->m_awoken = true;
                Invoke(component, "Awake", [&] { component->Awake(); });
            }
            // The flags are read again after Awake: one that disables its own component gets no
            // OnEnable.
            if (object->m_activeInHierarchy && alive && component->m_awoken && component->m_enabled &&
                !component->m_enableCalled) {
                component->m_enableCalled = true;
                // A parked component has left m_unstarted; it goes back in here, or UpdatePhase
                // would not find it to call Start.
                if (component->m_parked)
                    Unpark(component);
                Invoke(component, "OnEnable", [&] { component->OnEnable(); });
            } else if (component->m_enableCalled && (!object->m_activeInHierarchy || !component->m_enabled)) {
                component->m_enableCalled = false;
                StopRoutinesOf(component);
                Invoke(component, "OnDisable", [&] { component->OnDisable(); });
            }
        }
    }
    // After nested syncs the larger buffer is the one kept.
    if (subtree.capacity() > m_syncScratch.capacity())
        m_syncScratch.swap(subtree);
}

void World::SetActive(SceneObject* object, bool active) {
    if (object->m_activeSelf == active)
        return;
    object->m_activeSelf = active;
    const Transform* parent = object->m_transform->m_parent;
    // Under an inactive parent only m_activeSelf changes: the result stays inactive and Sync finds
    // nothing to enable. The new value takes effect when the parent becomes active.
    RecomputeActive(object, parent == nullptr || parent->m_object->m_activeInHierarchy);
    Sync(object);
}

void World::SetEnabled(Component* component, bool enabled) {
    if (component->m_isTransform || component->m_enabled == enabled)
        return;
    component->m_enabled = enabled;
    // A component that has had no step yet needs no sync: the one that awakens it reads m_enabled
    // then.
    if (component->m_awoken || component->m_enableCalled)
        Sync(component->m_object);
}

// ---- hierarchy ----

namespace {
Vector3 Divide(Vector3 a, Vector3 b) {
    // An axis where the parent's scale is 0 has no inverse; it gives 0 instead of an infinity or
    // NaN that would spread through the transforms below.
    auto safe = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

void World::SetParent(Transform* child, Transform* parent, bool worldPositionStays) {
    // A move under its own descendant would close a loop, and the recursive walks over children
    // would not end, so it is ignored.
    if (parent == child->m_parent || (parent != nullptr && parent->IsChildOf(child)))
        return;
    // The world values must be read before the links change, since they are derived through the
    // old parent.
    const Vector3 worldPosition = child->position();
    const Quaternion worldRotation = child->rotation();
    const Vector3 worldScale = child->lossyScale();

    if (child->m_parent) {
        auto& list = child->m_parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    } else {
        CompactRoots();
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), child->m_object), m_roots.end());
    }
    child->m_parent = parent;
    if (parent) {
        parent->m_children.push_back(child);
        MoveToScene(child->m_object, parent->m_object->m_scene);
    } else {
        m_roots.push_back(child->m_object);
    }
    if (worldPositionStays) {
        child->m_localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        child->m_localRotation = parent ? parent->rotation().inverse() * worldRotation : worldRotation;
        // The local scale is the world scale divided per axis: a world scale of 6 under a parent
        // scale of 2 becomes 3.
        child->m_localScale = parent ? Divide(worldScale, parent->lossyScale()) : worldScale;
    }
    // The new parent may be active where the old one was not, or the reverse, so the move itself
    // can lead to OnEnable or OnDisable calls.
    RecomputeActive(child->m_object, parent == nullptr || parent->m_object->m_activeInHierarchy);
    Sync(child->m_object);
}

int World::SiblingIndex(const Transform* transform) {
    if (transform->m_parent) {
        const auto& list = transform->m_parent->m_children;
        return static_cast<int>(std::find(list.begin(), list.end(), transform) - list.begin());
    }
    // Roots that were torn down stay listed until a compaction; counting them would shift the
    // index.
    CompactRoots();
    return static_cast<int>(std::find(m_roots.begin(), m_roots.end(), transform->m_object) - m_roots.begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    // The index counts positions with the item already taken out: moving A to 2 in [A, B, C] gives
    // [B, C, A]. Negative values go to the front, too large ones to the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
} // namespace

void World::SetSiblingIndex(Transform* transform, int index) {
    if (transform->m_parent)
        MoveTo(transform->m_parent->m_children, transform, index);
    else {
        CompactRoots();
        MoveTo(m_roots, transform->m_object, index);
    }
}

void World::MoveToScene(SceneObject* root, int scene) {
    root->m_scene = scene;
    for (Transform* child : root->m_transform->m_children)
        MoveToScene(child->m_object, scene);
}

// ---- destruction ----

void World::MarkDestroy(SceneObject* object) {
    if (object == nullptr || object->m_destroying)
        return;
    // The whole subtree is marked now, so Runs refuses its components from here on, but only the
    // top is queued because Teardown walks down from it.
    std::vector<Ref<SceneObject>> subtree;
    CollectSubtree(object, subtree);
    for (const auto& ref : subtree)
        MarkDestroying(ref.Get());
    m_destroyQueue.emplace_back(object);
}

void World::MarkDestroying(SceneObject* object) {
    object->m_destroying = true;
    // Each component carries a copy of the mark, so Runs can test it without loading the object.
    for (Component* component : object->m_components)
        component->m_objectDestroying = true;
}

void World::MarkDestroy(Component* component) {
    // A transform cannot be destroyed on its own; it goes with its object in Teardown.
    if (component == nullptr || component->m_isTransform || component->m_destroying)
        return;
    component->m_destroying = true;
    m_destroyQueue.emplace_back(component);
}

void World::Teardown(SceneObject* root) {
    // Destroy steps may add children or components under the dying tree: repeat until a pass
    // finds nothing left to call, so nothing is freed without its steps.
    std::vector<Ref<SceneObject>> preorder;
    for (bool called = true; called;) {
        called = false;
        preorder.clear();
        CollectSubtree(root, preorder);
        // Reversing the preorder puts children before their parents: A with children B and C is
        // handled as C, B, A.
        std::vector<Ref<SceneObject>> postorder(preorder.rbegin(), preorder.rend());
        // All OnDisable calls of a pass come before its first OnDestroy, so while OnDisable runs
        // this pass has not yet destroyed any part of the tree.
        for (const auto& ref : postorder) {
            MarkDestroying(ref.Get());
            // `ref` is tested on every turn because the step just called may have retired the
            // object.
            for (size_t i = 0; ref && i < ref->m_components.size(); ++i) {
                Component* component = ref->m_components[i];
                if (component->m_enableCalled) {
                    called = true;
                    component->m_enableCalled = false;
                    StopRoutinesOf(component);
                    Invoke(component, "OnDisable", [&] { component->OnDisable(); });
                }
            }
        }
        for (const auto& ref : postorder) {
            for (size_t i = 0; ref && i < ref->m_components.size(); ++i) {
                Component* component = ref->m_components[i];
                // With this mark set Sync will neither awaken nor enable the component again. One
                // that never awoke gets no OnDestroy.
                component->m_destroying = true;
                if (component->m_awoken) {
                    called = true;
                    component->m_awoken = false; // the destroy step runs once
                    StopRoutinesOf(component);
                    Invoke(component, "OnDestroy", [&] { component->OnDestroy(); });
                }
            }
        }
    }
    preorder.clear();
    CollectSubtree(root, preorder);
    if (Transform* parent = root->m_transform->m_parent) {
        auto& list = parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), root->m_transform), list.end());
    } else {
        // Left in the root list, marked, and dropped in one pass by the next reader or by the
        // batch's release: erasing each root at once made a batch of roots quadratic.
        root->m_retiredRoot = true;
        m_retiredRoots = true;
    }
    // m_dead is what ReleaseRetired filters the world's component lists by, which saves searching
    // them here for each component.
    for (const auto& ref : preorder)
        for (Component* component : ref->m_components)
            component->m_dead = true;
    for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
        SceneObject* object = it->Get();
        // Components retire in reverse order of attachment, so the transform, which CreateObject
        // put first, goes last.
        for (auto c = object->m_components.rbegin(); c != object->m_components.rend(); ++c)
            Retire(*c);
        object->m_components.clear();
        Retire(object);
    }
}

// Moves ownership from the registry slot to m_retired. The memory stays valid until
// ReleaseRetired, so raw pointers still on the call stack can be read, while handles to the object
// stop matching at once.
void World::Retire(Object* object) {
    auto& slots = detail::Registry::Slots();
    const uint32_t slot = object->m_handle.slot;
    m_retired.push_back(std::move(slots[slot].owner));
    // A counter that wraps to 0 moves on to 1, so no retired slot is reissued with generation 0.
    if (++slots[slot].generation == 0)
        slots[slot].generation = 1;
    detail::Registry::FreeSlots().push_back(slot);
}

void World::CompactRoots() {
    if (!m_retiredRoots)
        return;
    m_retiredRoots = false;
    m_roots.erase(std::remove_if(m_roots.begin(), m_roots.end(), [](const SceneObject* o) { return o->m_retiredRoot; }),
                  m_roots.end());
}

// One pass over the component list per batch, not one per destroyed object: tearing down many
// objects stays linear.
void World::ReleaseRetired() {
    while (!m_retired.empty()) {
        CompactRoutines();
        CompactRoots();
        // The filters read m_dead through the raw pointers, as CompactRoots reads m_retiredRoot,
        // so all lists must be cleared before the batch is freed below.
        for (std::vector<Component*>* list : {&m_components, &m_unstarted, &m_updaters, &m_lateUpdaters})
            list->erase(std::remove_if(list->begin(), list->end(), [](const Component* c) { return c->m_dead; }), list->end());
        std::vector<std::unique_ptr<Object>> batch;
        // Anything retired while this batch is being freed lands in the emptied m_retired and gets
        // its own turn of the loop, with the lists filtered again.
        batch.swap(m_retired);
        for (auto& object : batch)
            object.reset(); // in retirement order: components before their object, children first
    }
}

void World::FlushDestroyQueue() {
    while (!m_destroyQueue.empty()) {
        std::vector<Ref<Object>> queue;
        // Steps called below may queue more destruction. It collects in the emptied queue and is
        // handled by the next turn, so the queue is empty when this returns.
        queue.swap(m_destroyQueue);
        for (const auto& ref : queue) {
            Object* target = ref.Get();
            // The target may have gone with an earlier entry, such as a component queued after its
            // own object.
            if (target == nullptr)
                continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                Teardown(object);
                continue;
            }
            auto* component = static_cast<Component*>(target);
            // OnDisable runs only if OnEnable was called, and OnDestroy only if Awake was. Each
            // flag is cleared before its call so that a nested sync or teardown does not repeat
            // the step.
            if (component->m_enableCalled) {
                component->m_enableCalled = false;
                StopRoutinesOf(component);
                Invoke(component, "OnDisable", [&] { component->OnDisable(); });
            }
            if (component->m_awoken) {
                component->m_awoken = false;
                StopRoutinesOf(component);
                Invoke(component, "OnDestroy", [&] { component->OnDestroy(); });
            }
            if (!ref) // its object went while the steps ran
                continue;
            auto& own = component->m_object->m_components;
            own.erase(std::remove(own.begin(), own.end(), component), own.end());
            component->m_dead = true;
            Retire(component);
        }
        ReleaseRetired();
    }
}

// ---- frame phases ----

bool World::Runs(const Component* c) {
    // m_enableCalled stands for "enabled on an active object", as Sync last settled it. The two
    // marks stop frame steps as soon as MarkDestroy is called, before the queue is flushed.
    return c->m_enableCalled && !c->isDestroying() && !c->m_objectDestroying;
}

void World::Unpark(Component* component) {
    component->m_parked = false;
    auto byCreation = [](const Component* a, const Component* b) { return a->m_creation < b->m_creation; };
    const auto at = std::lower_bound(m_unstarted.begin(), m_unstarted.end(), component, byCreation);
    if (at != m_unstarted.end() && *at == component)
        return; // parked by the walk running now, and still in the list
    // Taken as an index before the insertion, which invalidates `at`.
    const auto place = static_cast<size_t>(at - m_unstarted.begin());
    m_unstarted.insert(at, component);
    // A running walk meets it where it would have met it unparked: ahead of its place, or not
    // this frame when that is already behind.
    if (m_starting) {
        // With the walk at index 4, an insertion at 2 moves the current component to 5, so
        // m_startAt follows it. An insertion at 4 moves it as well, hence `<=`. One at 6 only
        // extends the end, and the walk still reaches it.
        if (place <= m_startAt)
            ++m_startAt;
        ++m_startEnd;
    }
}

void World::UpdatePhase() {
    m_starting = true;
    // The end is fixed up front, so components attached by a Start call are left for a later
    // frame; Unpark alone moves it during the walk.
    m_startEnd = m_unstarted.size();
    for (m_startAt = 0; m_startAt < m_startEnd && m_startAt < m_unstarted.size(); ++m_startAt) {
        Component* c = m_unstarted[m_startAt];
        if (c->m_started || c->m_parked)
            continue;
        // A component attached in frame 10 gets Start in frame 11 at the earliest, and only while
        // it runs.
        if (c->m_bornFrame < m_frameIndex && Runs(c)) {
            c->m_started = true;
            Invoke(c, "Start", [&] { c->Start(); });
        } else if (!c->m_enableCalled) {
            c->m_parked = true; // only its next OnEnable can let it start
        }
    }
    m_starting = false;
    // Removal waits for the end of the walk, because erasing inside it would shift the indices
    // that Unpark adjusts. Parked components drop out too, so inactive ones cost nothing per
    // frame.
    m_unstarted.erase(std::remove_if(m_unstarted.begin(), m_unstarted.end(),
                                     [](const Component* c) { return c->m_started || c->m_parked; }),
                      m_unstarted.end());
    // With many components (a run's bullets) each is far from the last in memory: the steps
    // some places ahead are fetched while this one runs.
    constexpr size_t kAhead = 12;
    const size_t count = m_updaters.size();
    // `count` keeps out components attached during this loop; the second test covers a list that
    // has become shorter.
    for (size_t i = 0; i < count && i < m_updaters.size(); ++i) {
        if (i + kAhead < m_updaters.size()) {
            const char* ahead = reinterpret_cast<const char*>(m_updaters[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        Component* c = m_updaters[i];
        // Being enabled is not enough: a component gets no Update before its Start.
        if (c->m_started && Runs(c))
            Invoke(c, "Update", [&] { c->Update(); });
    }
}

void World::LateUpdatePhase() {
    const size_t count = m_lateUpdaters.size();
    // Bounded like the Update loop. A component whose Start ran in UpdatePhase qualifies for the
    // next LateUpdatePhase.
    for (size_t i = 0; i < count && i < m_lateUpdaters.size(); ++i) {
        Component* c = m_lateUpdaters[i];
        if (c->m_started && Runs(c))
            Invoke(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

// ---- routines ----

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    // Awake may start routines too: enabled on an active object is enough.
    if (owner == nullptr || !owner->isActiveAndEnabled() || owner->isDestroying() || owner->m_object->isDestroying())
        return {};
    auto entry = std::make_unique<RunningRoutine>();
    RunningRoutine* raw = entry.get();
    raw->id = m_nextRoutineId++;
    raw->owner = Ref<Behaviour>(owner);
    raw->routine = std::move(routine);
    raw->startedFrame = m_frameIndex;
    // The entry is listed before its first step, so that step can already stop the routine or its
    // owner. The unique_ptr keeps `raw` valid if nested starts make the vector grow.
    m_routines.push_back(std::move(entry));
    // A non-zero count makes CompactRoutines return early, so the entry whose step is on the stack
    // is not freed.
    ++m_routineIteration;
    bool more = false;
    try {
        more = raw->routine.Step();
    } catch (...) {
        // `more` is still false after an exception, so a routine that throws ends here.
        Report("routine", std::current_exception());
    }
    --m_routineIteration;
    if (!more)
        raw->stopped = true;
    // Read before CompactRoutines may free `raw`. A routine that finishes or is stopped within its
    // first step returns id 0.
    const RoutineHandle handle{raw->stopped ? 0 : raw->id};
    CompactRoutines();
    return handle;
}

void World::RoutinePhase(bool endOfFrame) {
    ++m_routineIteration;
    // Routines started during this pass are appended past `count` and not stepped by it. Nothing
    // is removed while the iteration count is raised, so the indices hold.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine* entry = m_routines[i].get();
        if (entry->stopped || entry->routine.waitsForEndOfFrame() != endOfFrame)
            continue;
        // The end-of-frame pass has no such test: a routine started this frame that now waits for
        // the end of the frame goes on in the same frame.
        if (!endOfFrame && entry->startedFrame == m_frameIndex)
            continue; // its first step ran when it was started this frame
        Behaviour* owner = entry->owner.Get();
        // A routine does not pause with its owner: once the owner is gone or no longer runs, it
        // ends for good.
        if (owner == nullptr || !Runs(owner)) {
            entry->stopped = true;
            continue;
        }
        bool more = false;
        try {
            more = entry->routine.Step();
        } catch (...) {
            Report("routine", std::current_exception());
        }
        if (!more)
            entry->stopped = true;
    }
    --m_routineIteration;
    CompactRoutines();
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& entry : m_routines)
        if (entry->id == handle.id)
            entry->stopped = true;
    CompactRoutines();
}

// Only marks the entries, matching the owner by handle; the next CompactRoutines that is free to
// act removes them.
void World::StopRoutinesOf(const Component* owner) {
    const Handle handle = owner->handle();
    for (auto& entry : m_routines)
        if (entry->owner.handle() == handle)
            entry->stopped = true;
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& entry : m_routines)
        if (entry->id == handle.id && !entry->stopped)
            return true;
    return false;
}

size_t World::routineCount() const {
    // Stopped entries can stay listed until a compaction, so they are left out of the count.
    return static_cast<size_t>(std::count_if(m_routines.begin(), m_routines.end(),
                                             [](const auto& entry) { return !entry->stopped; }));
}

void World::CompactRoutines() {
    // Never while a step is on the stack: the stopped routine may be the one running.
    if (m_routineIteration > 0)
        return;
    std::vector<std::unique_ptr<RunningRoutine>> finished;
    // stable_partition keeps the live routines in the order they were started, which is the order
    // they are stepped in. Unlike remove_if it also keeps the stopped entries intact behind
    // `keep`, so they can be moved out.
    auto keep = std::stable_partition(m_routines.begin(), m_routines.end(), [](const auto& e) { return !e->stopped; });
    std::move(keep, m_routines.end(), std::back_inserter(finished));
    m_routines.erase(keep, m_routines.end());
    // Frames are destroyed here, after the list is consistent again (their locals may call in).
    finished.clear();
}

// ---- failures ----

void World::Report(const char* step, std::exception_ptr error) {
    if (m_reporter) {
        m_reporter(step, error);
        return;
    }
    try {
        // Rethrowing is how the exception's type is recovered from the pointer, to print its
        // message when it has one.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine: %s failed: %s\n", step, e.what());
    } catch (...) {
        std::fprintf(stderr, "engine: %s failed\n", step);
    }
}

// ---- messages ----

void World::Broadcast(Message message, bool value) {
    // Works on a copy made of Refs: components attached by a handler do not get this message, and
    // destroyed ones are skipped.
    const std::vector<Ref<Component>> targets(m_components.begin(), m_components.end());
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        // m_enabled is not tested, so a disabled component that has awoken still hears Pause,
        // Focus and Quit as long as its object is active; Layout alone asks for m_enableCalled.
        if (c == nullptr || !c->m_awoken || c->m_destroying || c->m_object->m_destroying ||
            !c->m_object->m_activeInHierarchy)
            continue;
        switch (message) {
        case Message::Pause:
            Invoke(c, "OnApplicationPause", [&] { c->OnApplicationPause(value); });
            break;
        case Message::Focus:
            Invoke(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(value); });
            break;
        case Message::Quit:
            Invoke(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
            break;
        case Message::Layout:
            if (c->m_enableCalled)
                Invoke(c, "OnRectTransformDimensionsChange", [&] { c->OnRectTransformDimensionsChange(); });
            break;
        }
    }
}

// ---- reset ----

void World::Clear() {
    // Destroy steps may create new roots, so the world is emptied in repeated passes; the limit
    // ends the loop even if every pass leaves something new.
    for (int pass = 0; pass < 8 && (!m_roots.empty() || !m_destroyQueue.empty()); ++pass) {
        const auto roots = this->roots();
        for (SceneObject* root : roots)
            MarkDestroy(root);
        FlushDestroyQueue();
    }
    for (auto& entry : m_routines)
        entry->stopped = true;
    // CompactRoutines does nothing while this is above 0, so it is reset first to let the stopped
    // entries go.
    m_routineIteration = 0;
    CompactRoutines();
    m_suspendedRoots.clear();
    m_suspend = 0;
    m_frameIndex = 0;
    m_inFrame = false;
    m_activeScene = 2;
    m_nextScene = 3;
}

} // namespace Engine
