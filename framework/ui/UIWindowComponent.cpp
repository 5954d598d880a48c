/*
 * Forwards open and close requests to the focus window and passes that window's focus events on to
 * the virtual OnFocused and OnUnfocused. Awake subscribes and OnDestroy unsubscribes, both through
 * Follow. Without a window the requests do nothing and isFocused answers false.
 */
#include "framework/ui/UIWindowComponent.h"

namespace Tolvan {

bool UIWindowComponent::isFocused() const {
    const UIFocusWindow* window = focusWindow();
    return window != nullptr && window->isFocused();
}

void UIWindowComponent::OpenWindow() {
    if (UIFocusWindow* window = focusWindow())
        window->OpenWindow();
}

// Goes through the virtual CloseWindow, so a derived class that overrides closing handles escape
// too.
void UIWindowComponent::EscapeWindow() { CloseWindow(); }

void UIWindowComponent::CloseWindow() {
    if (UIFocusWindow* window = focusWindow())
        window->CloseWindow();
}

void UIWindowComponent::Follow(bool bAdd) {
    UIFocusWindow* window = focusWindow();
    if (window == nullptr)
        return;
    // The handlers are bound to this object, so they have to be removed before it goes.
    const EventEx::On<> focused(EventEx::Bind<&UIWindowComponent::OnFocused>(this));
    const EventEx::On<> unfocused(EventEx::Bind<&UIWindowComponent::OnUnfocused>(this));
    if (bAdd) {
        window->onFocused.Add(focused);
        window->onUnfocused.Add(unfocused);
    } else {
        window->onFocused.Delete(focused);
        window->onUnfocused.Delete(unfocused);
    }
}

void UIWindowComponent::Awake() {
    if (m_focusWindow.Get() == nullptr)
        m_focusWindow = GetComponent<UIFocusWindow>();
    Follow(true);
    if (isFocused())
        OnFocused();
}

void UIWindowComponent::OnDestroy() { Follow(false); }

} // namespace Tolvan
