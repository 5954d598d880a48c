#pragma once
// A counter badge: a number shown on an indicator object that shows only while the count is
// above 0 (the mail box's unread count, for example). Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Tolvan {

class UIBaseIndicator : public CachedBehaviour {
public:
    // Scene settings.
    Engine::Ref<Engine::SceneObject> m_objIndicator;
    Engine::Ref<Engine::UI::Text> m_txtIndicatorCount;

    int counter() const { return m_iCounter.value(); }
    // Follows the count; with bCallbackNow hears the present count at once.
    void Subscribe(const EventEx::On<int>& onChangedCount, bool bCallbackNow) {
        m_iCounter.AddObserver(onChangedCount, bCallbackNow);
    }
    void Unsubscribe(const EventEx::On<int>& onChangedCount) { m_iCounter.DelObserver(onChangedCount); }

    // The count becomes iCount; the indicator shows when it is above 0 and the label shows it.
    virtual void UpdateCount(int iCount);

private:
    EventEx::Value<int> m_iCounter{0};
};

} // namespace Tolvan
