/*
 * Keeps one shared list of enabled focus objects and routes the back key through it. Enabling puts
 * an object at the front, and disabling or destroying takes it out. ProcessEscapeObjects walks
 * from the front to the first live object that has an action list and runs that list.
 */
#include "framework/ui/UIFocusObject.h"

#include "framework/behaviour/StaticReset.h"

#include <algorithm>

namespace Tolvan {

std::vector<Engine::Ref<UIFocusObject>>& UIFocusObject::s_lstFocusedUI() {
    static auto* list = [] {
        RegisterStaticReset([] { s_lstFocusedUI().clear(); });
        return new std::vector<Engine::Ref<UIFocusObject>>();
    }();
    return *list;
}

void UIFocusObject::AddOnEscape(const EventEx::On<>& action) {
    if (!onEscapeKey)
        onEscapeKey.emplace();
    onEscapeKey->Add(action);
}

void UIFocusObject::RemoveOnEscape(const EventEx::On<>& action) {
    if (onEscapeKey)
        onEscapeKey->Delete(action);
}

bool UIFocusObject::ProcessEscape() {
    if (!onEscapeKey)
        return false;
    // Runs on a copy: an action may close this object and clear or change the list.
    const EventEx::Type<> actions = *onEscapeKey;
    actions.Call();
    return true;
}

// Objects without an action list count here, so the answer can differ from the object whose
// actions ProcessEscapeObjects would run.
UIFocusObject* UIFocusObject::GetFocusedObject() {
    for (const auto& entry : s_lstFocusedUI())
        if (UIFocusObject* focused = entry.Get())
            return focused;
    return nullptr;
}

void UIFocusObject::ClearFocusedObjects() { s_lstFocusedUI().clear(); }

bool UIFocusObject::ProcessEscapeObjects() {
    // A snapshot: an action that enables or disables focus objects must not disturb the walk.
    const std::vector<Engine::Ref<UIFocusObject>> chain = s_lstFocusedUI();
    // One object at most handles a key: with C (no list), then B and A (both with lists) in the
    // chain, C is passed over, B runs and A is not reached.
    for (const auto& entry : chain) {
        UIFocusObject* focused = entry.Get();
        if (focused != nullptr && focused->onEscapeKey)
            return focused->ProcessEscape();
    }
    return false;
}

void UIFocusObject::RemoveFromChain() {
    auto& list = s_lstFocusedUI();
    const Engine::Ref<UIFocusObject> self(this);
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

void UIFocusObject::OnEnable() {
    // Removing first keeps a single entry per object and moves one that is already listed to the
    // front.
    RemoveFromChain();
    auto& list = s_lstFocusedUI();
    list.insert(list.begin(), Engine::Ref<UIFocusObject>(this));
}

void UIFocusObject::OnDisable() { RemoveFromChain(); }

void UIFocusObject::OnDestroy() { RemoveFromChain(); }

} // namespace Tolvan
