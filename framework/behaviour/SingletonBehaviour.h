#pragma once
// A component class with exactly one registered instance: found in the loaded scenes or created
// on first use, kept across scene loads, and never re-created once destroyed at shutdown.
// T is the derived class itself (CRTP), so every T owns its own statics. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"

#include "engine/core/Scene.h"

#include <string>

namespace Tolvan {

template <class T>
class SingletonBehaviour : public CachedBehaviour {
public:
    // The registered instance, found or created on demand; nullptr only after it was destroyed
    // (application shutdown). Transient: ask again instead of keeping the pointer.
    static T* Instance();
    // True when a registered instance exists. Never creates one.
    static bool IsInstantiated() { return State().singleInstance.Get() != nullptr; }
    // Set once the registered instance has been destroyed; never cleared within a process.
    static bool onQuit() { return State().onQuit; }

protected:
    // Runs once, when this instance becomes the registered one.
    virtual void OnAwake() {}
    // Runs once, when the registered instance is destroyed.
    virtual void OnQuit() {}

    // Creation step: registers the instance or destroys a duplicate's whole object. Derived
    // classes that override it call this first.
    void Awake() override;
    // Destruction step: only the registered instance changes anything. Derived classes that
    // override it call this.
    void OnDestroy() override;

    bool m_isAwake = false;

private:
    struct Statics {
        Engine::Ref<T> singleInstance;
        bool onQuit = false;
    };
    static Statics& State();
    static std::string LogPrefix() { return "SingletonBehaviour<" + EventEx::detail::TypeName<T>() + ">"; }
};

template <class T>
typename SingletonBehaviour<T>::Statics& SingletonBehaviour<T>::State() {
    static Statics statics = [] {
        RegisterStaticReset([] { State() = Statics{}; });
        return Statics{};
    }();
    return statics;
}

template <class T>
T* SingletonBehaviour<T>::Instance() {
    Statics& state = State();
    if (T* instance = state.singleInstance.Get())
        return instance;
    if (state.onQuit) {
        DebugEmpty::LogError(LogPrefix() + ".Instance - can't not created on application quit");
        return nullptr;
    }
    T* instance = Engine::FindObjectOfType<T>();
    if (instance == nullptr) {
        DebugEmpty::Log(LogPrefix() + ".Instance - no instance in the scene, creating a new scene object");
        Engine::SceneObject* object = Engine::SceneObject::Create(EventEx::detail::TypeName<T>());
        instance = object->AddComponent<T>();
    } else {
        DebugEmpty::Log(LogPrefix() + ".Instance - found the instance in the scene");
    }
    state.singleInstance = instance;
    // Initialises a found instance whose creation step the engine has not reached yet; a no-op
    // for one that is already awake.
    static_cast<SingletonBehaviour*>(instance)->SingletonBehaviour::Awake();
    return state.singleInstance.Get();
}

template <class T>
void SingletonBehaviour<T>::Awake() {
    if (m_isAwake)
        return;
    m_isAwake = true;
    Statics& state = State();
    T* self = static_cast<T*>(this);
    if (state.singleInstance.Get() == self) {
        DebugEmpty::Log(LogPrefix() + " - first awake!!!");
        Engine::SceneManager::DontDestroyOnLoad(sceneObject());
    } else if (state.singleInstance.Get() != nullptr) {
        DebugEmpty::LogError(LogPrefix() + " - instantiated one more instance!!!");
        Engine::Destroy(sceneObject());
        return;
    } else {
        DebugEmpty::Log(LogPrefix() + " - first instance!!!");
        Engine::SceneManager::DontDestroyOnLoad(sceneObject());
        state.singleInstance = self;
    }
    if (T* instance = state.singleInstance.Get())
        static_cast<SingletonBehaviour*>(instance)->OnAwake();
}

template <class T>
void SingletonBehaviour<T>::OnDestroy() {
    Statics& state = State();
    T* self = static_cast<T*>(this);
    if (state.singleInstance.Get() != self)
        return;
    DebugEmpty::Log(LogPrefix() + " - singleton is destroying..");
    state.onQuit = true;
    OnQuit();
    state.singleInstance = nullptr;
}

} // namespace Tolvan
