#pragma once
// A piece of a focus window that hears its window's focus changes: the base of the named popups.
// Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/ui/UIFocusWindow.h"

#include "engine/core/Object.h"

namespace Tolvan {

class UIWindowComponent : public CachedBehaviour {
public:
    // The window it belongs to; the one on its own object when not set (scene setting).
    Engine::Ref<UIFocusWindow> m_focusWindow;

    // Transient.
    UIFocusWindow* focusWindow() const { return m_focusWindow.Get(); }
    bool isFocused() const;

    // The window gained or lost the focus; empty here.
    virtual void OnFocused() {}
    virtual void OnUnfocused() {}
    // The window's OpenWindow; EscapeWindow and CloseWindow both its CloseWindow.
    virtual void OpenWindow();
    virtual void EscapeWindow();
    virtual void CloseWindow();

protected:
    UIWindowComponent() = default;
    // Finds the window and follows its focus; hears OnFocused at once when it already has it.
    void Awake() override;
    void OnDestroy() override;

private:
    void Follow(bool bAdd);
};

} // namespace Tolvan
