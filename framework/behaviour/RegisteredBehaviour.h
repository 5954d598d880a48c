#pragma once
// A component found by a string key. The key map is shared by every derived class, so keys must
// be unique across all of them. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tolvan {

class RegisteredBehaviour : public CachedBehaviour {
public:
    // The component registered under `szKey` when it is a T; nullptr for an empty or unknown key
    // or another type. Transient.
    template <class T>
    static T* GetCachedBehaviour(std::string_view szKey) {
        return dynamic_cast<T*>(Find(szKey));
    }
    // Empties the key map.
    static void ClearAllCachedBehaviour();

    // Whether this instance enters the key map at its creation step. Set before the component
    // wakes (on the scene object, or by a pool when it initialises).
    bool isRegistered = false;

protected:
    // The key this component registers under.
    virtual std::string BehaviourKey() const = 0;
    // Creation step: registers under BehaviourKey, keeping an earlier entry on a clash.
    void Awake() override;
    // Destruction step: removes the entry under BehaviourKey, whichever component it holds.
    void OnDestroy() override;

private:
    static RegisteredBehaviour* Find(std::string_view szKey);
    static std::unordered_map<std::string, Engine::Ref<RegisteredBehaviour>>& Map();
};

} // namespace Tolvan
