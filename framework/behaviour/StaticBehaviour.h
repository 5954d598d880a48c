#pragma once
// A component class with one current instance bound to the scene that holds it: never created on
// demand, never kept across scene loads on its own account. The newest instance replaces the
// current one unless overwriteInstance() answers false. T is the derived class (CRTP).

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"

namespace Tolvan {

template <class T>
class StaticBehaviour : public CachedBehaviour {
public:
    // Raised with the new current instance, or with nullptr when it goes away. The pointer is
    // transient.
    static EventEx::Type<T*>& onInstantiated() { return State().onInstantiated; }
    // The current instance or nullptr. Never creates one. Transient.
    static T* currentInstance() { return State().s_instance.Get(); }
    // The current instance when it is a TDerived, otherwise nullptr. Transient.
    template <class TDerived>
    static TDerived* GetInstance() { return dynamic_cast<TDerived*>(currentInstance()); }

protected:
    // Whether a new instance replaces the current one.
    virtual bool overwriteInstance() const { return true; }
    // Creation step; derived classes that override it call this.
    void Awake() override;
    // Destruction step; derived classes that override it call this.
    void OnDestroy() override;

private:
    struct Statics {
        EventEx::Type<T*> onInstantiated;
        Engine::Ref<T> s_instance;
    };
    static Statics& State() {
        static Statics statics = [] {
            RegisterStaticReset([] { State() = Statics{}; });
            return Statics{};
        }();
        return statics;
    }
};

template <class T>
void StaticBehaviour<T>::Awake() {
    Statics& state = State();
    if (state.s_instance.Get() != nullptr) {
        DebugEmpty::LogError("StaticBehaviour<" + EventEx::detail::TypeName<T>() + "> - " +
                             EventEx::detail::TypeName<T>() + " is already exist!!");
        if (!overwriteInstance())
            return;
    }
    state.s_instance = static_cast<T*>(this);
    state.onInstantiated.Call(state.s_instance.Get());
}

template <class T>
void StaticBehaviour<T>::OnDestroy() {
    Statics& state = State();
    if (state.s_instance.Get() != static_cast<T*>(this))
        return;
    state.s_instance = nullptr;
    state.onInstantiated.Call(nullptr);
}

} // namespace Tolvan
