/*
 * Tracks which window has the focus in a shared list, front first, and raises focus events when
 * the front changes. Opening and closing work mostly through activation: SetActive leads to
 * OnEnable or OnDisable, which update the list through OnFocusedWindow and OnClosedWindow. Sibling
 * order decides whether a newly enabled window may take the focus.
 */
#include "framework/ui/UIFocusWindow.h"

#include "framework/ui/UIStatic.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Tolvan {

namespace {
struct FocusWindowState {
    EventEx::Type<UIFocusWindow*> focused;
    EventEx::Type<UIFocusWindow*> unfocused;
    std::vector<Engine::Ref<UIFocusWindow>> windows;
};

FocusWindowState& State() { return UIStatic<UIFocusWindow, FocusWindowState>(); }
} // namespace

EventEx::Type<UIFocusWindow*>& UIFocusWindow::onWindowFocused() { return State().focused; }
EventEx::Type<UIFocusWindow*>& UIFocusWindow::onWindowUnfocused() { return State().unfocused; }
std::vector<Engine::Ref<UIFocusWindow>>& UIFocusWindow::s_lstFocusedUI() { return State().windows; }

// Answers whether no active sibling lies after this window, moving it to the end past inactive
// ones. With children A, B, C and only A active, A moves last and the answer is true; if C is
// active, the order stays and the answer is false.
bool UIFocusWindow::MakeLastSiblingIfFocused() {
    Engine::Transform* own = transform();
    Engine::Transform* parent = own->parent();
    if (parent == nullptr)
        return true;
    const int index = own->GetSiblingIndex();
    if (index + 1 >= parent->childCount())
        return true;
    for (int i = index + 1; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->sceneObject()->activeSelf())
            return false;
    own->SetAsLastSibling();
    return true;
}

void UIFocusWindow::OnFocusedWindow(UIFocusWindow* window) {
    if (window == nullptr)
        return;
    auto& windows = s_lstFocusedUI();
    UIFocusWindow* previous = GetFocusedWindow();
    if (previous == window)
        return;
    // The list changes before the events, so handlers already see the new front window. The Ref is
    // resolved again below because an unfocus handler may have destroyed the window.
    const Engine::Ref<UIFocusWindow> ref(window);
    windows.erase(std::remove(windows.begin(), windows.end(), ref), windows.end());
    windows.insert(windows.begin(), ref);
    if (previous != nullptr)
        previous->OnUnfocused();
    if (UIFocusWindow* live = ref.Get())
        live->OnFocused();
}

void UIFocusWindow::OnClosedWindow(UIFocusWindow* window) {
    if (window == nullptr)
        return;
    auto& windows = s_lstFocusedUI();
    // This must be asked before the erase, which would bring another window to the front. Closing
    // a window further back raises no event.
    const bool wasFront = GetFocusedWindow() == window;
    windows.erase(std::remove(windows.begin(), windows.end(), Engine::Ref<UIFocusWindow>(window)), windows.end());
    if (!wasFront)
        return;
    window->OnUnfocused();
    if (UIFocusWindow* front = GetFocusedWindow())
        front->OnFocused();
}

void UIFocusWindow::OnFocused() {
    onFocused.Call();
    onWindowFocused().Call(this);
}

void UIFocusWindow::OnUnfocused() {
    onUnfocused.Call();
    onWindowUnfocused().Call(this);
}

bool UIFocusWindow::isFocused() const { return GetFocusedWindow() == this; }

UIFocusWindow* UIFocusWindow::GetFocusedWindow() {
    auto& windows = s_lstFocusedUI();
    // A window torn down without its disable step (a world reset) is dropped here.
    while (!windows.empty() && windows.front().Get() == nullptr)
        windows.erase(windows.begin());
    return windows.empty() ? nullptr : windows.front().Get();
}

void UIFocusWindow::OpenWindow() {
    // Moving to the end first lets the OnEnable that follows SetActive find no sibling in front
    // and take the focus.
    transform()->SetAsLastSibling();
    if (sceneObject()->activeSelf())
        OnFocusedWindow(this);
    else
        sceneObject()->SetActive(true);
}

void UIFocusWindow::CloseWindow() { sceneObject()->SetActive(false); }

void UIFocusWindow::CloseAllWindow() {
    // Closing a window changes the list, hence the copy. Focus moves along during the walk: with
    // C, B, A where only B has m_bCloseAll off, C closes, B gains the focus and A leaves without
    // an event.
    const std::vector<Engine::Ref<UIFocusWindow>> copy = s_lstFocusedUI();
    for (const auto& ref : copy)
        if (UIFocusWindow* window = ref.Get(); window != nullptr && window->m_bCloseAll)
            window->CloseWindow();
}

void UIFocusWindow::ClearFocusedUI() { s_lstFocusedUI().clear(); }

void UIFocusWindow::OnEnable() {
    if (MakeLastSiblingIfFocused())
        OnFocusedWindow(this);
}

void UIFocusWindow::OnDisable() { OnClosedWindow(this); }

} // namespace Tolvan
