#pragma once
// A member of the back-key chain: the most recently enabled focus object handles the back key.
// Popups put one on their root so the back key closes them. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include <optional>
#include <vector>

namespace Tolvan {

class UIFocusObject : public CachedBehaviour {
public:
    // The actions run on the back key; absent until bound in the scene (emplace) or added by code.
    // An existing list swallows the back key even when it holds no action.
    std::optional<EventEx::Type<>> onEscapeKey;

    // Adds an action, creating the list if needed.
    void AddOnEscape(const EventEx::On<>& action);
    // Removes an action; the list stays (possibly empty).
    void RemoveOnEscape(const EventEx::On<>& action);
    // Runs the list and answers true when it exists; false otherwise.
    bool ProcessEscape();

    // The most recently enabled focus object, or nullptr. Transient.
    static UIFocusObject* GetFocusedObject();
    // Forgets every focus object.
    static void ClearFocusedObjects();
    // The first object of the chain that has a list runs it and the call answers true; false when
    // no object has a list.
    static bool ProcessEscapeObjects();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The enabled focus objects, the most recently enabled first.
    static std::vector<Engine::Ref<UIFocusObject>>& s_lstFocusedUI();
    void RemoveFromChain();
};

} // namespace Tolvan
