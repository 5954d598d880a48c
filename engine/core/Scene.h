#pragma once
// Scenes: the objects a scene builder creates, loaded by build index. Objects marked to survive
// scene loads move to a scene of their own and are kept. Main thread only.

#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

// A loaded scene, by value. Compares by handle.
struct Scene {
    int handle = 0;      // unique per load; 0 for none
    int buildIndex = -1; // -1 for the start-up scene and the survivors' scene
    std::string name;

    bool IsValid() const { return handle != 0; }
    // The root objects of this scene, in sibling order.
    std::vector<Ref<SceneObject>> GetRootGameObjects() const;
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

class SceneManager {
public:
    // Registers the builder that creates the objects of scene `buildIndex` (replacing one).
    static void RegisterScene(int buildIndex, std::string name, std::function<void()> builder);
    // How many scenes are registered; build indices are expected to be 0..count-1.
    static int sceneCountInBuildSettings();

    // Destroys every object not marked to survive and builds scene `buildIndex` afresh. During a
    // frame this happens at the end of the frame; otherwise at once. Answers false (and does
    // nothing) for an index with no builder.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);

    // The scene new objects are created in.
    static Scene GetActiveScene();
    // The scene that holds objects marked to survive scene loads.
    static Scene dontDestroyOnLoadScene();

    // Keeps the object's whole tree (from its root) across scene loads.
    static void DontDestroyOnLoad(SceneObject* object);

    // Runs a pending load now (the frame loop calls this at the end of a frame).
    static void ProcessPendingLoad();
    // Forgets the pending load and the active scene (for Runtime::Reset).
    static void ResetState();
};

} // namespace Engine
