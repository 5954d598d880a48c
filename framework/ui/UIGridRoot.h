#pragma once
// A grid of list items made from a template: the template object stays the grid parent's first
// child, hidden, and each item is a fresh copy built from its recipe (the engine builds object
// trees from templates; it does not copy live objects). Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Tolvan {

class UIGridRoot : public CachedBehaviour {
public:
    // Scene settings. The item template: the object shown in the scene as the grid parent's first
    // child, and the recipe its copies are built from (which also builds that object when the
    // scene has none).
    Engine::Ref<Engine::UI::ScrollRect> m_scrollRect;
    Engine::Ref<Engine::SceneObject> m_objGridItem;
    std::shared_ptr<const Engine::Template> m_itemTemplate;
    // The grid parent (the template's parent when not set), its rectangle and its grid layout.
    Engine::Ref<Engine::Transform> m_transGridRoot;
    Engine::Ref<Engine::UI::RectTransform> m_rectTransGridRoot;
    Engine::Ref<Engine::UI::GridLayoutGroup> m_gridLayout;

    Engine::Transform* transformRoot() const { return m_transGridRoot.Get(); }
    Engine::UI::RectTransform* rectTransformRoot() const { return m_rectTransGridRoot.Get(); }
    Engine::UI::GridLayoutGroup* gridLayout() const { return m_gridLayout.Get(); }
    // Children of the grid parent less the template, at least 0.
    int itemCount() const;

    // Finds the grid parent (hiding the template), its rectangle and layout.
    void InitGrid();
    // A new item, shown, from the first grid on this object whose template has a T (on its
    // children too with bIncludeAllChildren); T = void takes the first grid. Transient.
    template <class T = void> Engine::SceneObject* CreateItemObject(bool bIncludeAllChildren = false);
    // A new item's T; none (and no item) when the copy has none. Transient.
    template <class T> T* CreateItem(bool bIncludeAllChildren = false);
    // The T of item iIndex, or nullptr. Transient.
    template <class T> T* GetItem(int iIndex) const;
    // Detaches and destroys item iIndex when it exists.
    void DeleteItem(int iIndex);
    // Detaches and destroys every item, then ResetScrollPosition().
    void ClearItems();
    // The scroll view back to normalised position 0 on its axes.
    void ResetScrollPosition();

protected:
    void Awake() override { InitGrid(); }
    void Start() override { InitGrid(); }

private:
    template <class T> bool TemplateHas(bool bIncludeAllChildren) const;
    Engine::SceneObject* MakeCopy();
    bool m_bInitialized = false;
};

template <class T> bool UIGridRoot::TemplateHas(bool bIncludeAllChildren) const {
    const Engine::SceneObject* item = m_objGridItem.Get();
    if (item == nullptr)
        return false;
    if constexpr (std::is_void_v<T>) {
        return true;
    } else {
        return bIncludeAllChildren ? item->GetComponentInChildren<T>(true) != nullptr : item->GetComponent<T>() != nullptr;
    }
}

template <class T> Engine::SceneObject* UIGridRoot::CreateItemObject(bool bIncludeAllChildren) {
    for (UIGridRoot* grid : GetComponents<UIGridRoot>()) {
        grid->InitGrid();
        if (grid->TemplateHas<T>(bIncludeAllChildren))
            return grid->MakeCopy();
        if constexpr (!std::is_void_v<T>) {
            if (!bIncludeAllChildren && grid->m_objGridItem.Get() != nullptr)
                DebugEmpty::LogWarning("[UIGridRoot] CreateItem: " + EventEx::detail::TypeName<T>() + " type not found.");
        }
    }
    return nullptr;
}

template <class T> T* UIGridRoot::CreateItem(bool bIncludeAllChildren) {
    Engine::SceneObject* item = CreateItemObject<T>(bIncludeAllChildren);
    if (item == nullptr)
        return nullptr;
    T* component = bIncludeAllChildren ? item->GetComponentInChildren<T>(true) : item->GetComponent<T>();
    if (component == nullptr) {
        item->transform()->SetParent(nullptr, false);
        Engine::Destroy(item);
    }
    return component;
}

template <class T> T* UIGridRoot::GetItem(int iIndex) const {
    const Engine::Transform* parent = transformRoot();
    if (parent == nullptr || iIndex < 0)
        return nullptr;
    const Engine::Transform* child = parent->GetChild(iIndex + 1);
    return child != nullptr ? child->sceneObject()->GetComponent<T>() : nullptr;
}

} // namespace Tolvan
