/*
 * Keeps the registered scene builders and swaps one scene for another. LoadScene checks the index,
 * then either loads at once or, inside a frame, leaves a request that ProcessPendingLoad picks up
 * after the frame; both ways end in LoadNow. That destroys the roots outside the survivors' scene,
 * opens a new scene handle and runs the builder with activation suspended. The active scene is
 * recorded both here and in World, and LoadNow updates the two together.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cstdio>
#include <map>

namespace Engine {

namespace {

struct SceneEntry {
    std::string name;
    std::function<void()> builder;
};

struct SceneState {
    std::map<int, SceneEntry> registered;
    Scene active{2, -1, "Untitled"};
    std::optional<int> pendingLoad;

    static SceneState& Get() {
        static SceneState state;
        return state;
    }
};

void LoadNow(int buildIndex) {
    SceneState& state = SceneState::Get();
    const auto found = state.registered.find(buildIndex);
    if (found == state.registered.end())
        return;
    World& world = World::Get();
    const std::vector<SceneObject*> roots = world.roots();
    for (SceneObject* root : roots)
        if (root->sceneHandle() != World::kDontDestroyScene)
            Destroy(root);
    // Queued objects are torn down before the new handle is set, so the old scene is gone when the
    // builder starts.
    world.FlushDestroyQueue();
    const int handle = world.NewSceneHandle();
    world.activeScene(handle);
    state.active = Scene{handle, buildIndex, found->second.name};
    // The whole scene exists before any of its components wakes.
    world.SuspendActivation();
    // An exception from the builder is reported and not passed on, so ResumeActivation still runs;
    // objects it had already created are left in place.
    try {
        found->second.builder();
    } catch (...) {
        world.Report("scene builder", std::current_exception());
    }
    world.ResumeActivation();
}

} // namespace

std::vector<Ref<SceneObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<SceneObject>> result;
    for (SceneObject* root : World::Get().roots())
        if (root->sceneHandle() == handle && !root->isDestroying())
            result.emplace_back(root);
    return result;
}

void SceneManager::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
    SceneState::Get().registered[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SceneState::Get().registered.size()); }

bool SceneManager::LoadScene(int buildIndex) {
    SceneState& state = SceneState::Get();
    if (state.registered.count(buildIndex) == 0) {
        std::fprintf(stderr, "engine: scene %d is not registered\n", buildIndex);
        return false;
    }
    if (World::Get().inFrame()) {
        // One slot holds the request, so the last call in a frame wins: loading 1 and then 2
        // builds just scene 2, though both calls answer true.
        state.pendingLoad = buildIndex;
        return true;
    }
    state.pendingLoad.reset();
    LoadNow(buildIndex);
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    // The map is walked by rising index, so of two scenes sharing a name the one with the lower
    // index loads.
    for (const auto& [index, entry] : SceneState::Get().registered)
        if (entry.name == name)
            return LoadScene(index);
    std::fprintf(stderr, "engine: scene \"%.*s\" is not registered\n", static_cast<int>(name.size()), name.data());
    return false;
}

Scene SceneManager::GetActiveScene() { return SceneState::Get().active; }

Scene SceneManager::dontDestroyOnLoadScene() { return Scene{World::kDontDestroyScene, -1, "DontDestroyOnLoad"}; }

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr)
        return;
    World::Get().MoveToScene(object->transform()->root()->sceneObject(), World::kDontDestroyScene);
}

void SceneManager::ProcessPendingLoad() {
    SceneState& state = SceneState::Get();
    if (!state.pendingLoad || World::Get().inFrame())
        return;
    const int index = *state.pendingLoad;
    state.pendingLoad.reset();
    LoadNow(index);
}

void SceneManager::ResetState() {
    SceneState& state = SceneState::Get();
    state.pendingLoad.reset();
    state.active = Scene{World::Get().activeScene(), -1, "Untitled"};
}

} // namespace Engine
