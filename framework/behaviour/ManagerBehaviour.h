#pragma once
// A singleton that can be told the user logged out. Every closed ManagerBehaviour<T> keeps its
// own list of live managers, which LogOut() walks in the order they joined.

#include "framework/behaviour/SingletonBehaviour.h"

#include <algorithm>
#include <vector>

namespace Tolvan {

class ISingletonManager {
public:
    virtual ~ISingletonManager() = default;
    // The user logged out: drop per-user state.
    virtual void OnLogOut() = 0;
};

template <class T>
class ManagerBehaviour : public SingletonBehaviour<T>, public ISingletonManager {
public:
    // Calls OnLogOut on every live manager of this type, in the order they joined.
    static void LogOut() {
        const std::vector<Engine::Ref<T>> managers = Managers(); // a manager may leave during the walk
        for (const Engine::Ref<T>& manager : managers)
            if (T* live = manager.Get())
                static_cast<ISingletonManager*>(live)->OnLogOut();
    }

protected:
    void OnAwake() override { Managers().push_back(Engine::Ref<T>(static_cast<T*>(this))); }
    void OnQuit() override {
        auto& managers = Managers();
        const Engine::Ref<T> self(static_cast<T*>(this));
        managers.erase(std::remove(managers.begin(), managers.end(), self), managers.end());
    }

private:
    static std::vector<Engine::Ref<T>>& Managers() {
        static std::vector<Engine::Ref<T>> s_managers = [] {
            RegisterStaticReset([] { Managers().clear(); });
            return std::vector<Engine::Ref<T>>{};
        }();
        return s_managers;
    }
};

} // namespace Tolvan
