#pragma once
// Sibling windows under one parent that keep a most-recently-shown order: the front window holds
// the focus and is told when it gains and loses it. A window that shows while a later sibling
// (drawn above it) is showing does not take the focus. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"

#include <vector>

namespace Tolvan {

class UIFocusWindow : public CachedBehaviour {
public:
    // Raised for every window that gains or loses the focus (the window is transient).
    static EventEx::Type<UIFocusWindow*>& onWindowFocused();
    static EventEx::Type<UIFocusWindow*>& onWindowUnfocused();

    // This window gained or lost the focus.
    EventEx::Type<> onFocused;
    EventEx::Type<> onUnfocused;
    // The window closes on CloseAllWindow (scene setting).
    bool m_bCloseAll = true;

    // True without a parent or when no later sibling is active (then the window becomes the last
    // sibling, drawn on top); false while a later sibling shows.
    bool MakeLastSiblingIfFocused();
    // Moves `window` to the front; the previous front window is told first, then `window`.
    // Nothing when it is already in front.
    static void OnFocusedWindow(UIFocusWindow* window);
    // Removes `window`; when it was in front it is told, then the new front window.
    static void OnClosedWindow(UIFocusWindow* window);

    // Raise onFocused (onUnfocused), then the static event with this window.
    void OnFocused();
    void OnUnfocused();

    bool isFocused() const;
    // The front window, or nullptr. Transient.
    static UIFocusWindow* GetFocusedWindow();

    // Draws the window on top and shows it; an active window takes the focus again.
    void OpenWindow();
    // Hides the window.
    void CloseWindow();
    // Hides every shown window whose m_bCloseAll is set.
    static void CloseAllWindow();
    // Forgets every window without telling any.
    static void ClearFocusedUI();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The shown windows, the focused one first.
    static std::vector<Engine::Ref<UIFocusWindow>>& s_lstFocusedUI();
};

} // namespace Tolvan
