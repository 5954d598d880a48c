#pragma once
// Components that make children from an object template under their own transform and manage
// them: ChildMaker answers any component type of a child, ChildMakerBehaviour<T> the one it is
// made for. Children are walked in sibling order. Main thread only.

#include "engine/core/SceneObject.h"
#include "framework/behaviour/BehaviourPool.h"

namespace Tolvan {

class ChildMakerBase : public CachedBehaviour {
public:
    // Set in the scene (or by CreateChildMaker).
    ObjectTemplate m_templateChild;
    Engine::Vector3 m_posBackup;

    // The number of children of the transform.
    int childCount();
    // Detaches every child at once (last to first) and destroys it, so childCount is 0 straight
    // away although the objects go at the end of the frame.
    void ClearChildren();
    // Saves and restores the transform's local position.
    void BackupPosition();
    void RestorePosition();

protected:
    // A copy of `argTemplate` under the transform, keeping the copy's local placement; none
    // without a template. Transient.
    Engine::SceneObject* MakeChild(const ObjectTemplate& argTemplate);
    // The scene object of the child at `index`, or none outside 0..childCount-1. Transient.
    Engine::SceneObject* ChildObject(int index);
};

class ChildMaker : public ChildMakerBase {
public:
    // The copy's component of type TComponent; none when the copy fails or has none. Transient.
    template <class TComponent>
    TComponent* CreateChild() { return CreateChild<TComponent>(m_templateChild); }
    template <class TComponent>
    TComponent* CreateChild(const ObjectTemplate& argTemplate) {
        Engine::SceneObject* child = MakeChild(argTemplate);
        return child != nullptr ? child->GetComponent<TComponent>() : nullptr;
    }
    template <class TComponent>
    TComponent* GetChild(int index) {
        Engine::SceneObject* child = ChildObject(index);
        return child != nullptr ? child->GetComponent<TComponent>() : nullptr;
    }
    // A new maker on `object` with `argTemplate`; none unless both are given. Transient.
    static ChildMaker* CreateChildMaker(Engine::SceneObject* object, const ObjectTemplate& argTemplate) {
        if (object == nullptr || !argTemplate)
            return nullptr;
        auto* maker = object->AddComponent<ChildMaker>();
        maker->m_templateChild = argTemplate;
        return maker;
    }
};

template <class T>
class ChildMakerBehaviour : public ChildMakerBase {
public:
    T* CreateChild() { return CreateChild(m_templateChild); }
    T* CreateChild(const ObjectTemplate& argTemplate) {
        Engine::SceneObject* child = MakeChild(argTemplate);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
    T* GetChild(int index) {
        Engine::SceneObject* child = ChildObject(index);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
    static ChildMakerBehaviour* CreateChildMaker(Engine::SceneObject* object, const ObjectTemplate& argTemplate) {
        if (object == nullptr || !argTemplate)
            return nullptr;
        auto* maker = object->AddComponent<ChildMakerBehaviour<T>>();
        maker->m_templateChild = argTemplate;
        return maker;
    }
};

} // namespace Tolvan
