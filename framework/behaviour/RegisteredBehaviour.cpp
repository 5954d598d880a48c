/*
 * Holds one table from string key to component, which components join in Awake and leave in
 * OnDestroy, and which Find reads.
 */
#include "framework/behaviour/RegisteredBehaviour.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"

namespace Tolvan {

std::unordered_map<std::string, Engine::Ref<RegisteredBehaviour>>& RegisteredBehaviour::Map() {
    // The map is allocated once and never deleted, so it stays usable while other statics are
    // destroyed at exit. The reset calls Map() only later, after this initialiser has finished.
    static auto* map = [] {
        RegisterStaticReset([] { Map().clear(); });
        return new std::unordered_map<std::string, Engine::Ref<RegisteredBehaviour>>();
    }();
    return *map;
}

RegisteredBehaviour* RegisteredBehaviour::Find(std::string_view szKey) {
    if (szKey.empty())
        return nullptr;
    auto& map = Map();
    const auto found = map.find(std::string(szKey));
    return found == map.end() ? nullptr : found->second.Get();
}

void RegisteredBehaviour::ClearAllCachedBehaviour() { Map().clear(); }

void RegisteredBehaviour::Awake() {
    if (!isRegistered)
        return;
    const std::string key = BehaviourKey();
    const auto [entry, added] = Map().try_emplace(key, Engine::Ref<RegisteredBehaviour>(this));
    if (!added) {
        DebugEmpty::LogErrorFormat("RegisteredBehaviour.Awake() - Failed!! BehaviourKey = '{0}' is not "
                                   "registered.\nException : {1}",
                                   key, "an item with the same key has already been added");
    }
}

void RegisteredBehaviour::OnDestroy() {
    // The key is computed afresh here, so BehaviourKey() must still return what it returned in
    // Awake.
    if (isRegistered)
        Map().erase(BehaviourKey());
}

} // namespace Tolvan
