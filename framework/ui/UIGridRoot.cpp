/*
 * Keeps a list of items under a grid parent whose child 0 is the hidden template, so item i is
 * child i + 1. InitGrid settles the template, parent and layout references, MakeCopy runs it
 * before building an item from the recipe, and the removal methods leave the template in place.
 */
#include "framework/ui/UIGridRoot.h"

#include <algorithm>

namespace Tolvan {

int UIGridRoot::itemCount() const {
    const Engine::Transform* parent = transformRoot();
    return parent == nullptr ? 0 : std::max(0, parent->childCount() - 1);
}

void UIGridRoot::InitGrid() {
    // The flag is set only once a parent is known, so calls made before that run the search again.
    if (m_bInitialized)
        return;
    Engine::SceneObject* item = m_objGridItem.Get();
    if (item == nullptr && m_itemTemplate != nullptr && transformRoot() != nullptr) {
        // The scene has only the recipe: its first copy is the template object.
        item = m_itemTemplate->Instantiate(transformRoot()).Get();
        // The index arithmetic counts on the template being child 0; elsewhere it could be deleted
        // as an item.
        if (item != nullptr)
            item->transform()->SetAsFirstSibling();
        m_objGridItem = item;
    }
    if (transformRoot() == nullptr && item != nullptr)
        m_transGridRoot = item->transform()->parent();
    if (item != nullptr)
        item->SetActive(false);
    if (Engine::Transform* parent = transformRoot()) {
        // Settled once it has a parent; a grid made from code may get it after its creation step.
        m_bInitialized = true;
        if (m_rectTransGridRoot.Get() == nullptr)
            m_rectTransGridRoot = parent->sceneObject()->GetComponent<Engine::UI::RectTransform>();
        if (m_gridLayout.Get() == nullptr)
            m_gridLayout = parent->sceneObject()->GetComponent<Engine::UI::GridLayoutGroup>();
    }
}

Engine::SceneObject* UIGridRoot::MakeCopy() {
    InitGrid();
    Engine::Transform* parent = transformRoot();
    // A template object alone is not enough, because copies come from the recipe.
    if (m_itemTemplate == nullptr || parent == nullptr)
        return nullptr;
    Engine::SceneObject* copy = m_itemTemplate->Instantiate(parent).Get();
    if (copy != nullptr)
        copy->SetActive(true);
    return copy;
}

void UIGridRoot::DeleteItem(int iIndex) {
    Engine::Transform* parent = transformRoot();
    if (parent == nullptr || iIndex < 0)
        return;
    // Steps over the template: item 2 is child 3.
    if (Engine::Transform* child = parent->GetChild(iIndex + 1)) {
        child->SetParent(nullptr, false);
        Engine::Destroy(child->sceneObject());
    }
}

void UIGridRoot::ClearItems() {
    if (Engine::Transform* parent = transformRoot()) {
        // Removes from the end and stops at the template. Detaching lowers childCount, so the loop
        // finishes whenever Destroy takes effect.
        while (parent->childCount() > 1) {
            Engine::Transform* child = parent->GetChild(parent->childCount() - 1);
            child->SetParent(nullptr, false);
            Engine::Destroy(child->sceneObject());
        }
    }
    ResetScrollPosition();
}

void UIGridRoot::ResetScrollPosition() {
    Engine::UI::ScrollRect* scroll = m_scrollRect.Get();
    if (scroll == nullptr)
        return;
    if (scroll->vertical())
        scroll->verticalNormalizedPosition(0.0f);
    if (scroll->horizontal())
        scroll->horizontalNormalizedPosition(0.0f);
}

} // namespace Tolvan
