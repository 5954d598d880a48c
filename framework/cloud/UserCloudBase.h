#pragma once
// The base of a game's user-data holder: a single-instance component (SingletonBehaviour<T>)
// that initialises itself once the cloud values have loaded, and again after every later load (a
// restore). T is the derived class (CRTP), so each holder has its own isInitialized. Main thread
// only.

#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/behaviour/StaticReset.h"
#include "framework/cloud/CloudManager.h"
#include "framework/events/EventEx.h"

namespace Tolvan {

template <class T> class UserCloudBase : public SingletonBehaviour<T> {
public:
    // True once the holder has been initialised.
    static EventEx::Value<bool>& isInitialized() {
        static EventEx::Value<bool>* value = [] {
            RegisterStaticReset([] { isInitialized() = EventEx::Value<bool>(false); });
            return new EventEx::Value<bool>(false);
        }();
        return *value;
    }

    // Initialize, then isInitialized = true.
    void OnLoadComplete() {
        Initialize();
        isInitialized().value(true);
    }

protected:
    // The holder reads its cloud values.
    virtual void Initialize() = 0;

    // Follows every load; runs at once when the values are loaded already.
    void Start() override {
        CloudManager::onLoadComplete().Add(EventEx::Bind<&UserCloudBase::OnLoadComplete>(this));
        if (CloudManager::isDataLoaded())
            OnLoadComplete();
    }

    void OnQuit() override {
        SingletonBehaviour<T>::OnQuit();
        CloudManager::onLoadComplete().Delete(EventEx::Bind<&UserCloudBase::OnLoadComplete>(this));
    }
};

} // namespace Tolvan
