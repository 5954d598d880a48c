#pragma once
// Keyed pools of scene objects made from one object template. An instance is taken from its pool,
// given back and reused instead of being destroyed. PooledBehaviour<T> is the component on each
// instance (T derives from it); BehaviourPool<T> is the pool, found by its name through the
// registered-behaviour key map. The last instance given back is the first one taken again.
// Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "framework/behaviour/RegisteredBehaviour.h"
#include "framework/diagnostics/DebugEmpty.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tolvan {

// An object template: instantiating it builds a fresh tree. Shared; safe to keep.
using ObjectTemplate = std::shared_ptr<const Engine::Template>;

template <class T>
class BehaviourPool;

template <class T>
class PooledBehaviour : public CachedBehaviour {
public:
    // The pool that owns the instance ("" when none does), and whether a pool manages it, resting
    // or in use. The flag is cleared only when the application quits.
    const std::string& poolName() const { return m_szPoolName; }
    bool isInPool() const { return m_bInPool; }

    // Made by a pool: inactive, owned by `szPoolName`.
    void InitInstance(const std::string& szPoolName) {
        SetObjectActive(false);
        m_szPoolName = szPoolName;
        m_bInPool = true;
    }
    // Given back: inactive, and reset to the template's state by RestoreDefault.
    void RestoreInstance(const ObjectTemplate& argTemplate) {
        SetObjectActive(false);
        m_bInPool = true;
        RestoreDefault(argTemplate);
    }
    // Gives the instance back to the pool registered under its pool name; nothing without one.
    void BackToPool();
    // Forgets the pool, so the instance no longer finds one.
    void DelInstance() { m_szPoolName.clear(); }

protected:
    // A derived class resets its state here; argTemplate is none when the pool fills its stack.
    virtual void RestoreDefault(const ObjectTemplate& argTemplate) { (void)argTemplate; }
    void OnApplicationQuit() override { m_bInPool = false; }
    // Destroying a managed instance while its pool lives is a misuse: warned, and the pool
    // forgets it.
    void OnDestroy() override;

    std::string m_szPoolName;
    bool m_bInPool = false;

private:
    void SetObjectActive(bool bActive) {
        if (Engine::SceneObject* object = sceneObject())
            object->SetActive(bActive);
    }
};

template <class T>
class BehaviourPool : public RegisteredBehaviour {
public:
    // Set in the scene before the pool wakes.
    std::string m_szPoolName = "edit pool name";
    bool m_bCreateAtRoot = false;
    ObjectTemplate m_templateObject;
    int m_iPoolSize = 20;

    int activeCount() const { return static_cast<int>(m_lstActives.size()); }
    int inactiveCount() const { return static_cast<int>(m_stackInactives.size()); }

    // A new inactive instance owned by this pool, or none without a template (or when the
    // template holds no T). Transient.
    T* CreateInstance() {
        if (!m_templateObject)
            return nullptr;
        Engine::Transform* parent = m_bCreateAtRoot ? nullptr : transform();
        const Engine::Ref<Engine::SceneObject> copy = m_templateObject->Instantiate(parent);
        Engine::SceneObject* object = copy.Get();
        if (object == nullptr)
            return nullptr;
        T* instance = object->GetComponent<T>();
        if (instance == nullptr) {
            Engine::Destroy(object);
            return nullptr;
        }
        instance->InitInstance(BehaviourKey());
        return instance;
    }

    // The top idle instance (or a new one when none rests), active and counted in use; none when
    // nothing can be made. The caller places it. Transient.
    T* PopInstance() {
        T* instance = nullptr;
        while (instance == nullptr && !m_stackInactives.empty()) {
            instance = m_stackInactives.back().Get(); // a destroyed idle instance is skipped
            m_stackInactives.pop_back();
        }
        if (instance == nullptr)
            instance = CreateInstance();
        if (instance == nullptr)
            return nullptr;
        if (Engine::SceneObject* object = instance->sceneObject())
            object->SetActive(true);
        m_lstActives.emplace_back(instance);
        return instance;
    }

    // Gives an instance in use back; anything else (a second give-back among it) is ignored.
    void PushInstance(T* instance) {
        if (instance == nullptr)
            return;
        const auto found = std::find(m_lstActives.begin(), m_lstActives.end(), Engine::Ref<T>(instance));
        if (found == m_lstActives.end())
            return;
        m_lstActives.erase(found);
        m_stackInactives.emplace_back(instance);
        instance->RestoreInstance(m_templateObject);
    }

    // Gives back every instance in use, in the order they were taken.
    void PushAllInstances() {
        std::vector<Engine::Ref<T>> actives;
        actives.swap(m_lstActives);
        for (const Engine::Ref<T>& ref : actives) {
            if (T* instance = ref.Get()) {
                m_stackInactives.push_back(ref);
                instance->RestoreInstance(m_templateObject);
            }
        }
    }

    // Forgets an instance without touching its scene object; the other idle instances keep
    // their order.
    void RemoveInstance(T* instance) {
        if (instance == nullptr)
            return;
        const Engine::Ref<T> ref(instance);
        if (const auto found = std::find(m_lstActives.begin(), m_lstActives.end(), ref); found != m_lstActives.end()) {
            m_lstActives.erase(found);
            return;
        }
        if (const auto found = std::find(m_stackInactives.begin(), m_stackInactives.end(), ref);
            found != m_stackInactives.end())
            m_stackInactives.erase(found);
    }

    // Takes the template and fills the idle stack up to m_iPoolSize (instances in use do not
    // count). Before its first frame the pool calls it with m_templateObject.
    virtual void Initialize(const ObjectTemplate& argTemplate) {
        m_templateObject = argTemplate;
        isRegistered = true;
        if (!argTemplate)
            return;
        while (inactiveCount() < m_iPoolSize) {
            T* instance = CreateInstance();
            if (instance == nullptr)
                return; // the template makes no T: nothing more will come of it
            m_stackInactives.emplace_back(instance);
            instance->RestoreInstance(nullptr);
        }
    }

protected:
    std::string BehaviourKey() const override { return m_szPoolName; }
    void Start() override { Initialize(m_templateObject); }

    std::vector<Engine::Ref<T>> m_stackInactives; // the back is the top
    std::vector<Engine::Ref<T>> m_lstActives;      // in the order taken
};

template <class T>
void PooledBehaviour<T>::BackToPool() {
    if (auto* pool = RegisteredBehaviour::GetCachedBehaviour<BehaviourPool<T>>(m_szPoolName))
        pool->PushInstance(static_cast<T*>(this));
}

template <class T>
void PooledBehaviour<T>::OnDestroy() {
    if (!m_bInPool)
        return;
    if (auto* pool = RegisteredBehaviour::GetCachedBehaviour<BehaviourPool<T>>(m_szPoolName)) {
        DebugEmpty::LogWarningFormat("Do not Destroy ManagedObject - '{0}'. use ObjectPoolManager.PushInstance().",
                                     name());
        pool->RemoveInstance(static_cast<T*>(this));
    }
}

} // namespace Tolvan
